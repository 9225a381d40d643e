/*
 * Builds the backup-choice dialog: a label over a read-only table where whole rows are chosen one
 * at a time, with Restore and Cancel beneath. ShowBackups fills the table and keeps its own copy
 * of the list. Chosen maps the table's current row back to that copy. Restore and a double-click
 * on a cell accept, and Cancel rejects, so the caller reads Chosen after exec returns Accepted.
 */
#include "shell/restore_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quillon {

Tfrm_restore::Tfrm_restore(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_restore"));
  setWindowTitle(QStringLiteral("Восстановление из резервной копии"));
  resize(520, 380);
  auto* layout = new QVBoxLayout(this);
  lbl_Device = new QLabel(this);
  lbl_Device->setObjectName(QStringLiteral("lbl_Device"));
  lbl_Device->setWordWrap(true);
  layout->addWidget(lbl_Device);
  // The table starts with no rows; ShowBackups sets the count.
  grd_Backups = new QTableWidget(0, 3, this);
  grd_Backups->setObjectName(QStringLiteral("grd_Backups"));
  grd_Backups->setHorizontalHeaderLabels(
      {QStringLiteral("Дата и время"), QStringLiteral("Серийный номер"), QStringLiteral("Версия ПО")});
  grd_Backups->setSelectionBehavior(QAbstractItemView::SelectRows);
  grd_Backups->setSelectionMode(QAbstractItemView::SingleSelection);
  grd_Backups->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grd_Backups->verticalHeader()->hide();
  grd_Backups->horizontalHeader()->setStretchLastSection(true);
  // Stretch factor 1 gives the table all the dialog's spare height.
  layout->addWidget(grd_Backups, 1);
  auto* buttons = new QHBoxLayout;
  bt_Restore = new QPushButton(QStringLiteral("Восстановить"), this);
  bt_Restore->setObjectName(QStringLiteral("bt_Restore"));
  bt_Cancel = new QPushButton(QStringLiteral("Отмена"), this);
  bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
  buttons->addStretch(1);
  buttons->addWidget(bt_Restore);
  buttons->addWidget(bt_Cancel);
  layout->addLayout(buttons);
  connect(bt_Restore, &QPushButton::clicked, this, &QDialog::accept);
  connect(bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(grd_Backups, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
}

void Tfrm_restore::ShowBackups(const std::vector<BackupEntry>& backups, const std::string& serial) {
  // The copy lets Chosen return a whole entry. Row r of the table always stands for backups_[r],
  // since rows are filled in list order.
  backups_ = backups;
  grd_Backups->setRowCount(static_cast<int>(backups.size()));
  for (int r = 0; r < static_cast<int>(backups.size()); ++r) {
    const BackupEntry& entry = backups[r];
    grd_Backups->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(entry.stamp.DisplayText())));
    grd_Backups->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(entry.serial)));
    // An empty firmware string shows as "?".
    grd_Backups->setItem(r, 2,
                         new QTableWidgetItem(QString::fromStdString(entry.firmware.empty() ? "?" : entry.firmware)));
  }
  grd_Backups->resizeColumnsToContents();
  const QString device = QString::fromStdString(serial);
  lbl_Device->setText(backups.empty() ? QStringLiteral("Резервных копий устройства № %1 нет.").arg(device)
                                      : QStringLiteral("Резервные копии устройства № %1, новые сверху:").arg(device));
  // Preselecting row 0 means Restore pressed on an untouched window returns the first entry of the
  // list.
  if (!backups.empty()) grd_Backups->selectRow(0);
  // With no backups Restore stays disabled and the table has no cells to double-click, so the
  // dialog can only be cancelled.
  bt_Restore->setEnabled(!backups.empty());
}

// currentRow is -1 when no row is current. That row, or any row beyond the stored copy, gives
// nothing.
std::optional<BackupEntry> Tfrm_restore::Chosen() const {
  const int row = grd_Backups->currentRow();
  if (row < 0 || row >= static_cast<int>(backups_.size())) return std::nullopt;
  return backups_[row];
}

}  // namespace quillon
