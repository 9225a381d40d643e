#pragma once
// Every editor page, made once. The main window lends them (Views) to every database it assembles or
// opens, and hosts whatever PageFor returns. The special-combination dialog is made here as well and
// is lent as the value form of every digit string.

class QWidget;

namespace quillon {

class EditorContext;
struct EditorViews;
class KT_TABLE;
class NumberEntry;
class TKT_EDITOR;
class Ted_base;
class Ted_empty;
class Ted_exttable;
class Ted_mailbox;
class Ted_menu;
class Ted_msgtable;
class Ted_sysparam;
class Ted_timetable;
class Tfrm_spec;

class EditorPages {
 public:
  // The pages are children of parent (hidden until a table shows one); the combination dialog is a
  // dialog of parent's window.
  EditorPages(QWidget* parent, EditorContext& context, NumberEntry& numberEntry);
  ~EditorPages();
  EditorPages(const EditorPages&) = delete;
  EditorPages& operator=(const EditorPages&) = delete;

  // The page that shows the table: its own page, or Ted_empty when it has none of the editors'.
  TKT_EDITOR* PageFor(KT_TABLE& table) const;
  // The page of each kind (Ted_empty where no page of its own is written) and the combination dialog,
  // for AssembleDatabase and OpenDatabaseFile.
  EditorViews Views() const;

  Ted_base& Base() const { return *base_; }
  Ted_empty& Empty() const { return *empty_; }
  Ted_exttable& ExtTable() const { return *extTable_; }
  Ted_menu& Menu() const { return *menu_; }
  Ted_sysparam& SysParam() const { return *sysParam_; }
  Ted_timetable& Timetable() const { return *timetable_; }
  Ted_msgtable& MsgTable() const { return *msgTable_; }
  Ted_mailbox& Mailbox() const { return *mailbox_; }
  Tfrm_spec& Spec() const { return *spec_; }

 private:
  // Owned by the parent widget when there is one (they go with the window), otherwise deleted here.
  bool ownsPages_;
  Ted_base* base_;
  Ted_empty* empty_;
  Ted_exttable* extTable_;
  Ted_menu* menu_;
  Ted_sysparam* sysParam_;
  Ted_timetable* timetable_;
  Ted_msgtable* msgTable_;
  Ted_mailbox* mailbox_;
  Tfrm_spec* spec_;
};

}  // namespace quillon
