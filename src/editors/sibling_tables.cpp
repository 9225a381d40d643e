#include "editors/sibling_tables.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "editors/qt_text.h"
#include "model/kt_table.h"

namespace quillon {

KT_TABLE* ListAbove(const KT_TABLE& table, std::string_view listName) {
  for (const KT_TABLE* level = &table; level;
       level = level->OwnerRecord() ? level->OwnerRecord()->Table() : nullptr) {
    const KT_RECORD* record = level->FindRecord(listName);
    if (auto* list = record ? record->ValueAs<KT_TABLE>() : nullptr) return list;
  }
  return nullptr;
}

QStringList VisibleCaptions(const KT_TABLE* list) {
  QStringList captions;
  if (!list) return captions;
  RecordList children;
  list->ListVisibleChildren(children);
  for (const RecordListEntry& entry : children) captions << ToQt(entry.text);
  return captions;
}

KT_TABLE* VisibleChildAt(const KT_TABLE* list, int position) {
  if (!list || position < 0) return nullptr;
  RecordList children;
  list->ListVisibleChildren(children);
  if (position >= int(children.size())) return nullptr;
  return children[std::size_t(position)].record->ValueAs<KT_TABLE>();
}

void ReplaceItems(QComboBox* combo, const QStringList& items) {
  const QSignalBlocker block(combo);
  combo->clear();
  combo->addItems(items);
}

}  // namespace quillon
