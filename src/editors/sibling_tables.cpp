/*
 * Helpers for pages that copy from a sibling table: finding the list above a table, listing its
 * visible children as combo items, mapping a chosen position back to a table, copying records, and
 * adding the copy chooser to a header.
 */
#include "editors/sibling_tables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "editors/field_binding.h"
#include "editors/qt_text.h"
#include "model/kt_table.h"
#include "model/text.h"

namespace quillon {

KT_TABLE* ListAbove(const KT_TABLE& table, std::string_view listName) {
  // Each step moves to the table holding the current table's owner record, so the nearest level
  // with a record of that name holding a table wins; the walk ends at a table with no owner
  // record.
  for (const KT_TABLE* level = &table; level; level = level->OwnerRecord() ? level->OwnerRecord()->Table() : nullptr) {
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
  // Positions follow ListVisibleChildren, the same order VisibleCaptions uses, so a combo index
  // picks the child whose caption it shows.
  if (!list || position < 0) return nullptr;
  RecordList children;
  list->ListVisibleChildren(children);
  if (position >= int(children.size())) return nullptr;
  return children[std::size_t(position)].record->ValueAs<KT_TABLE>();
}

void ReplaceItems(QComboBox* combo, const QStringList& items) {
  // Signals are blocked so that clearing and refilling the box does not report index changes to
  // its listeners.
  const QSignalBlocker block(combo);
  combo->clear();
  combo->addItems(items);
}

void CopyRecords(const KT_TABLE& source, KT_TABLE& target, std::initializer_list<std::string_view> skippedKeys) {
  // Records are paired by position, not by key, and only up to the shorter table's count; skipped
  // keys are matched ignoring case.
  for (int i = 0; i < source.RecordCount() && i < target.RecordCount(); ++i) {
    const std::string key = source.KeyAt(i);
    bool skipped = false;
    for (const std::string_view skippedKey : skippedKeys) skipped = skipped || EqualsIgnoreCase(key, skippedKey);
    if (!skipped) target.RecordAt(i)->SetValue(source.RecordAt(i)->GetValue());
  }
}

CopyChooser AddCopyChooser(QWidget* header, const QString& labelName) {
  CopyChooser chooser;
  chooser.label = new QLabel(QStringLiteral("Копировать из:"), header);
  chooser.label->setObjectName(labelName);
  chooser.list = new QComboBox(header);
  chooser.list->setObjectName(QStringLiteral("cb_Copy"));
  chooser.list->setMaxVisibleItems(kMaxDropDownRows);
  chooser.list->setMinimumWidth(150);
  MakeListOnly(chooser.list);
  chooser.label->setBuddy(chooser.list);
  // A header without a horizontal layout gets the label and list created but not placed.
  if (auto* row = qobject_cast<QHBoxLayout*>(header->layout())) {
    row->addWidget(chooser.label);
    row->addWidget(chooser.list);
  }
  return chooser;
}

}  // namespace quillon
