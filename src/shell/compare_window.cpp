/*
 * Builds the comparison dialog and fills its tree with the differences, one top-level item per run
 * of a table. Each ShowDifferences call rebuilds the tree and the summary, keeps the list of
 * differing tables, and enables the mark button only when that list is non-empty and a markTables
 * callback is already set. MarkClicked hands that list to the callback, appends the count it
 * returns to the summary and disables the button until the next ShowDifferences.
 */
#include "shell/compare_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quillon {
namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

Tfrm_compare::Tfrm_compare(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_compare"));
  setWindowTitle(QStringLiteral("Сравнение"));
  resize(760, 460);
  auto* layout = new QVBoxLayout(this);
  lbl_Summary = new QLabel(this);
  lbl_Summary->setObjectName(QStringLiteral("lbl_Summary"));
  lbl_Summary->setWordWrap(true);
  layout->addWidget(lbl_Summary);
  tv_Differences = new QTreeWidget(this);
  tv_Differences->setObjectName(QStringLiteral("tv_Differences"));
  tv_Differences->setColumnCount(4);
  tv_Differences->setRootIsDecorated(true);
  tv_Differences->setUniformRowHeights(true);
  tv_Differences->header()->setSectionResizeMode(QHeaderView::Interactive);
  layout->addWidget(tv_Differences, 1);
  auto* buttons = new QHBoxLayout;
  bt_Mark = new QPushButton(QStringLiteral("Отметить различающиеся таблицы"), this);
  bt_Mark->setObjectName(QStringLiteral("bt_Mark"));
  bt_Mark->setToolTip(QStringLiteral("Отметить в дереве таблицы с различиями для следующей записи или чтения"));
  bt_Close = new QPushButton(QStringLiteral("Закрыть"), this);
  bt_Close->setObjectName(QStringLiteral("bt_Close"));
  buttons->addWidget(bt_Mark);
  buttons->addStretch(1);
  buttons->addWidget(bt_Close);
  layout->addLayout(buttons);
  connect(bt_Mark, &QPushButton::clicked, this, &Tfrm_compare::MarkClicked);
  connect(bt_Close, &QPushButton::clicked, this, &QDialog::accept);
}

void Tfrm_compare::ShowDifferences(const std::vector<FieldDifference>& differences, const QString& otherSide) {
  tv_Differences->clear();
  tv_Differences->setHeaderLabels(
      {QStringLiteral("Таблица / поле"), QStringLiteral("Ключ"), QStringLiteral("Этот файл"), otherSide});
  // tables_ comes from TablesWithDifferences, not from the groups built below, so the summary's
  // table count and the list given to markTables are whatever that function returns.
  tables_ = TablesWithDifferences(differences);
  QTreeWidgetItem* group = nullptr;
  std::string groupTable;
  for (const FieldDifference& d : differences) {
    // A new group starts whenever the table differs from the previous difference's, so one group
    // per table needs the differences to arrive together by table; tables A, A, B, A give three
    // top-level items: A, B, A.
    if (!group || d.table != groupTable) {
      groupTable = d.table;
      group = new QTreeWidgetItem(tv_Differences, {Q(d.tableCaption)});
      group->setFirstColumnSpanned(true);
      group->setExpanded(true);
    }
    new QTreeWidgetItem(group, {Q(d.field), Q(d.key), Q(d.left), Q(d.right)});
  }
  tv_Differences->resizeColumnToContents(0);
  if (differences.empty()) {
    lbl_Summary->setText(QStringLiteral("Различий нет."));
  } else {
    lbl_Summary->setText(QStringLiteral("Различающихся полей: %1, таблиц: %2.")
                             .arg(static_cast<int>(differences.size()))
                             .arg(static_cast<int>(tables_.size())));
  }
  // The callback is read here, so setting markTables after ShowDifferences leaves the button
  // disabled until the next call.
  bt_Mark->setEnabled(!tables_.empty() && markTables != nullptr);
}

void Tfrm_compare::MarkClicked() {
  if (!markTables) return;
  // The summary shows the callback's own count, not tables_.size().
  const int marked = markTables(tables_);
  lbl_Summary->setText(lbl_Summary->text() + QStringLiteral(" Отмечено для записи или чтения таблиц: %1.").arg(marked));
  // One press per shown comparison: the summary text is appended to rather than replaced, and only
  // ShowDifferences enables the button again.
  bt_Mark->setEnabled(false);
}

}  // namespace quillon
