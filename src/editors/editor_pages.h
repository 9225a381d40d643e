#pragma once
// Every editor page, made once. The main window creates one EditorPages before it assembles a
// database (the schema gives each table the page registered for its kind at that moment) and hosts
// whatever PageFor returns. The special-combination dialog is made here as well and becomes the value
// form of every digit string.

#include <QPointer>

// The accessors below hand out the pages themselves, so their classes must be complete here.
#include "editors/ted_base.h"
#include "editors/ted_exttable.h"
#include "editors/ted_mailbox.h"
#include "editors/ted_menu.h"
#include "editors/ted_msgtable.h"
#include "editors/ted_sysparam.h"
#include "editors/ted_timetable.h"
#include "editors/tfrm_spec.h"

class QWidget;

namespace quillon {

class EditorContext;
class KT_TABLE;
class NumberEntry;
class TKT_EDITOR;

class EditorPages {
 public:
  // The pages are children of parent (hidden until a table shows one); the combination dialog is a
  // dialog of parent's window. Registers the pages by kind and the dialog as the digit strings' form.
  EditorPages(QWidget* parent, EditorContext& context, NumberEntry& numberEntry);
  // Unregisters everything it registered.
  ~EditorPages();
  EditorPages(const EditorPages&) = delete;
  EditorPages& operator=(const EditorPages&) = delete;

  // The page that shows the table: its own page, or Ted_empty when it has none of the editors'.
  TKT_EDITOR* PageFor(KT_TABLE& table) const;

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
  // Owned by their parent widget when they have one, otherwise deleted here.
  QPointer<Ted_base> base_;
  QPointer<Ted_empty> empty_;
  QPointer<Ted_exttable> extTable_;
  QPointer<Ted_menu> menu_;
  QPointer<Ted_sysparam> sysParam_;
  QPointer<Ted_timetable> timetable_;
  QPointer<Ted_msgtable> msgTable_;
  QPointer<Ted_mailbox> mailbox_;
  QPointer<Tfrm_spec> spec_;
};

}  // namespace quillon
