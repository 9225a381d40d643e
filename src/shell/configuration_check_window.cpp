/*
 * Builds the findings dialog and fills its flat list from a vector of findings. ShowFindings
 * copies the findings, shows table and field captions from the database where they are found and
 * the raw names where they are not, and stores the raw names in each item's data roles. Open reads
 * those roles back and passes them to openField, so the callback always gets the names from the
 * finding, never the captions. Recheck and Close call the recheck callback and close.
 */
#include "shell/configuration_check_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/kt_table.h"
#include "schema/database.h"

namespace quillon {
namespace {

// The bytes are decoded as UTF-8 with an explicit length, so captions and messages in Russian come
// through as written.
QString Qt8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Both names are stored on column 0 under two roles above Qt::UserRole, so they overwrite neither
// each other nor the display text, and Open finds them whichever column was activated.
constexpr int kTableRole = Qt::UserRole;
constexpr int kFieldRole = Qt::UserRole + 1;

}  // namespace

ConfigurationCheckWindow::ConfigurationCheckWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_check"));
  setWindowTitle(QStringLiteral("Проверка конфигурации"));
  resize(760, 380);

  lbl_Summary = new QLabel(this);
  lbl_Summary->setObjectName(QStringLiteral("lbl_Summary"));
  grd_Findings = new QTreeWidget(this);
  grd_Findings->setObjectName(QStringLiteral("grd_Findings"));
  grd_Findings->setRootIsDecorated(false);
  grd_Findings->setAlternatingRowColors(true);
  grd_Findings->setHeaderLabels(
      {QStringLiteral("Уровень"), QStringLiteral("Таблица"), QStringLiteral("Поле"), QStringLiteral("Сообщение")});
  // Field descriptions can be long; they give way to the message, which says what is wrong.
  grd_Findings->header()->setSectionResizeMode(QHeaderView::Interactive);
  grd_Findings->header()->setStretchLastSection(true);
  grd_Findings->setColumnWidth(0, 120);
  grd_Findings->setColumnWidth(1, 140);
  grd_Findings->setColumnWidth(2, 200);
  bt_Recheck = new QPushButton(QStringLiteral("Проверить снова"), this);
  bt_Recheck->setObjectName(QStringLiteral("bt_Recheck"));
  bt_Close = new QPushButton(QStringLiteral("Закрыть"), this);
  bt_Close->setObjectName(QStringLiteral("bt_Close"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel(QStringLiteral("Двойной щелчок открывает поле"), this), 1);
  buttons->addWidget(bt_Recheck);
  buttons->addWidget(bt_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbl_Summary);
  layout->addWidget(grd_Findings, 1);
  layout->addLayout(buttons);

  // itemActivated covers the double click and Enter.
  connect(grd_Findings, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { Open(item); });
  connect(bt_Recheck, &QPushButton::clicked, this, [this] {
    if (recheck) recheck();
  });
  // With the default attributes close hides the dialog instead of deleting it, so the same window
  // is refilled by the next ShowFindings.
  connect(bt_Close, &QPushButton::clicked, this, &QDialog::close);
}

void ConfigurationCheckWindow::ShowFindings(const std::vector<Finding>& findings, const Database& database) {
  // The copy is what Findings() returns, so it matches the rows until the next call.
  findings_ = findings;
  grd_Findings->clear();
  for (const Finding& finding : findings) {
    const KT_TABLE* table = database.FindTable(finding.table);
    // When the table is not in the database the record lookup is skipped, and both columns below
    // fall back to the names in the finding.
    const KT_RECORD* record = table ? table->FindRecord(finding.field) : nullptr;
    auto* item = new QTreeWidgetItem(grd_Findings);
    const bool error = finding.level == FindingLevel::Error;
    item->setText(0, error ? QStringLiteral("Ошибка") : QStringLiteral("Предупреждение"));
    // Any level other than Error is shown as a warning, in amber; errors are in red.
    item->setForeground(0, error ? QColor(0xC0, 0, 0) : QColor(0xA0, 0x60, 0));
    item->setText(1, Qt8(table ? table->GetDescription() : finding.table));
    item->setText(2, Qt8(record ? record->Description() : finding.field));
    // The column shows the field's description, so the tooltip gives its internal name.
    item->setToolTip(2, Qt8(finding.field));
    item->setText(3, Qt8(finding.message));
    item->setToolTip(3, Qt8(finding.message));
    item->setData(0, kTableRole, Qt8(finding.table));
    item->setData(0, kFieldRole, Qt8(finding.field));
  }
  const std::size_t errors = CountFindings(findings, FindingLevel::Error);
  const std::size_t warnings = CountFindings(findings, FindingLevel::Warning);
  // Two errors and one warning give "Ошибок: 2, предупреждений: 1."; an empty list shows the
  // no-findings text instead of zeros.
  lbl_Summary->setText(findings.empty() ? QStringLiteral("Ошибок и предупреждений нет.")
                                        : QStringLiteral("Ошибок: %1, предупреждений: %2.").arg(errors).arg(warnings));
  // The first row is made current so that Enter opens it without a click.
  if (grd_Findings->topLevelItemCount() > 0) grd_Findings->setCurrentItem(grd_Findings->topLevelItem(0));
}

void ConfigurationCheckWindow::Open(QTreeWidgetItem* item) {
  // Without a callback, or for a null item, activation does nothing.
  if (!item || !openField) return;
  openField(item->data(0, kTableRole).toString().toStdString(), item->data(0, kFieldRole).toString().toStdString());
}

}  // namespace quillon
