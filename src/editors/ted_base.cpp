/*
 * Fills the list page of a table of tables. LoadObject lets the base editor take the table and
 * refreshes the caption. It then lists the table's visible children by caption, each item carrying
 * its record pointer, and picks the header picture by the table's name. A double click runs
 * OpenSelected, which reads that pointer back and asks the editor context to select the record's
 * value in the tree.
 */
#include "editors/ted_base.h"

#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "editors/editor_context.h"
#include "editors/qt_text.h"
#include "model/kt_table.h"
#include "schema/tree_schema.h"

namespace quillon {

namespace {

// Item data role that holds the entry's KT_RECORD pointer, stored untyped as void*. It sits one
// above Qt::UserRole and is read back only by OpenSelected.
constexpr int kRecordRole = Qt::UserRole + 1;

}  // namespace

Ted_base::Ted_base(EditorContext& context, QWidget* parent) : TKT_EDITOR(context, parent) {
  setObjectName(QStringLiteral("ed_base"));
  lb = new QListWidget(pnl_middle);
  lb->setObjectName(QStringLiteral("lb"));
  lb->setFrameShape(QFrame::StyledPanel);
  lb->setFrameShadow(QFrame::Sunken);
  auto* fill = new QVBoxLayout(pnl_middle);
  fill->setContentsMargins(8, 4, 8, 8);
  fill->addWidget(lb);
  connect(lb, &QListWidget::itemDoubleClicked, this, &Ted_base::OpenSelected);

  img1_ = style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32);
  img3_ = style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32);
  img5_ = style()->standardIcon(QStyle::SP_MediaVolume).pixmap(32, 32);
  img6_ = style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(32, 32);
}

void Ted_base::LoadObject(KT_TABLE& table) {
  TKT_EDITOR::LoadObject(table);
  RefreshCaption();
  lb->clear();
  RecordList children;
  table.ListVisibleChildren(children);
  for (const RecordListEntry& entry : children) {
    auto* item = new QListWidgetItem(ToQt(entry.text), lb);
    item->setData(kRecordRole, QVariant::fromValue(static_cast<void*>(entry.record)));
  }
  const std::string name = table.GetName();
  if (name == schema::kTimetablesTable.name) {
    SetHeaderPicture(img3_);
  } else if (name == schema::kMenusTable.name) {
    SetHeaderPicture(img5_);
  } else if (name == schema::kMailboxesTable.name) {
    SetHeaderPicture(img6_);
  } else {
    SetHeaderPicture(img1_);
  }
}

void Ted_base::OpenSelected() {
  QListWidgetItem* item = lb->currentItem();
  if (!item || !ShownObject()) return;
  auto* record = static_cast<KT_RECORD*>(item->data(kRecordRole).value<void*>());
  // Only a record whose value is a table is selected. An item without a record, or a record
  // holding anything else, does nothing.
  if (auto* table = record ? dynamic_cast<KT_TABLE*>(&record->Value()) : nullptr) Context().SelectTable(*table);
}

}  // namespace quillon
