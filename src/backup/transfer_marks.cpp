/*
 * Clears every mark from the root down, then marks each named table with its subtree and passes
 * the state up to its ancestors. Unknown names, tables not shown and the root are skipped; a name
 * given twice is counted twice.
 */
#include "backup/transfer_marks.h"

namespace quillon {

int MarkOnlyTables(Database& database, const std::vector<std::string>& tableNames) {
  KT_TABLE& root = *database.root;
  root.SetState(KT_TABLE::kStateNotMarked);
  root.UpdateTreeImage();
  root.SetStateDown(KT_TABLE::kStateNotMarked);
  int marked = 0;
  for (const std::string& name : tableNames) {
    KT_TABLE* table = database.FindTable(name);
    if (!table || !table->InTree() || table == &root) continue;
    table->SetState(KT_TABLE::kStateMarked);
    table->UpdateTreeImage();
    table->SetStateDown(KT_TABLE::kStateMarked);
    table->PropagateStateUp(KT_TABLE::kStateMarked);
    ++marked;
  }
  return marked;
}

}  // namespace quillon
