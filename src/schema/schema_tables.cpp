/*
 * Gives the captioned tables a tree caption that follows their content, and gives the mailbox a
 * caption built from its owner number.
 */
#include "schema/schema_tables.h"

namespace quillon {

void CaptionedTable::UpdateTreeImage() {
  KT_TABLE_OBJECT::UpdateTreeImage();
  RefreshTreeCaption();
}

KT_TABLE_MAILBOX::KT_TABLE_MAILBOX(const std::string& name, const std::string& description, const std::string& value,
                                   TableEditorPage* editorPage, std::int8_t imageIndex, int mailboxNumber)
    : CaptionedTable(name, description, value, editorPage, imageIndex), mailboxNumber_(mailboxNumber) {}

std::string KT_TABLE_MAILBOX::GetDescription() const {
  const KT_RECORD* owner = FindRecord("OwnerNum");
  const std::string number = owner ? owner->GetDisplayText() : std::string();
  // With description "ящик 3" and an owner of "-", an empty owner or no OwnerNum record, the
  // caption is "ящик 3: свободен".
  return description + ": " + (number.empty() || number == "-" ? std::string("свободен") : number);
}

}  // namespace quillon
