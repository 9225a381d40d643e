#pragma once
// The table classes of the schema. Most only name what a table is; the mailbox, menu and timetable
// captions follow their content, so those tables refresh their tree caption with their image.

#include <string>

#include "model/kt_table.h"

namespace quillon {

class RM72X_TABLE_SYSPARAM : public KT_TABLE_OBJECT {
 public:
  using KT_TABLE_OBJECT::KT_TABLE_OBJECT;
};

class KT_TABLE_EXTTABLE : public KT_TABLE_OBJECT {
 public:
  using KT_TABLE_OBJECT::KT_TABLE_OBJECT;
};

class RM72X_TABLE_SUBST : public KT_TABLE_OBJECT {
 public:
  using KT_TABLE_OBJECT::KT_TABLE_OBJECT;
};

class KT_TABLE_DEVICEINFO : public KT_TABLE_OBJECT {
 public:
  using KT_TABLE_OBJECT::KT_TABLE_OBJECT;
};

class KT_TABLE_CLOCK : public KT_TABLE_OBJECT {
 public:
  using KT_TABLE_OBJECT::KT_TABLE_OBJECT;
};

// A table whose tree caption shows a field's content.
class CaptionedTable : public KT_TABLE_OBJECT {
 public:
  using KT_TABLE_OBJECT::KT_TABLE_OBJECT;
  void UpdateTreeImage() override;
};

class RM72X_TABLE_TIMETABLE : public CaptionedTable {
 public:
  using CaptionedTable::CaptionedTable;
};

// Caption "меню j : " + "Desc" when that is not empty (KT_TABLE's GetDescription).
class RM72X_TABLE_MENU : public CaptionedTable {
 public:
  using CaptionedTable::CaptionedTable;
};

class KT_TABLE_MAILBOX : public CaptionedTable {
 public:
  KT_TABLE_MAILBOX(const std::string& name, const std::string& description, const std::string& value,
                   TableEditorPage* editorPage, std::int8_t imageIndex, int mailboxNumber);
  // "ящик k: " + the owner number, or "ящик k: свободен" without one.
  std::string GetDescription() const override;
  int MailboxNumber() const { return mailboxNumber_; }

 private:
  int mailboxNumber_;
};

class RM72X_TABLE_TIMETABLES : public KT_TABLE_LIST {
 public:
  using KT_TABLE_LIST::KT_TABLE_LIST;
};

class RM72X_TABLE_MENUS : public KT_TABLE_LIST {
 public:
  using KT_TABLE_LIST::KT_TABLE_LIST;
};

class KT_TABLE_MAILBOXES : public KT_TABLE_LIST {
 public:
  using KT_TABLE_LIST::KT_TABLE_LIST;
};

}  // namespace quillon
