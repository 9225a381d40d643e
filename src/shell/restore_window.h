#pragma once
// Tfrm_restore: the backups of the connected device (date and time, serial, firmware version), newest
// first; "Восстановить" accepts the window with the chosen one.

#include <QDialog>
#include <optional>
#include <vector>

#include "backup/backup_store.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace quillon {

class Tfrm_restore : public QDialog {
  Q_OBJECT

 public:
  explicit Tfrm_restore(QWidget* parent = nullptr);

  void ShowBackups(const std::vector<BackupEntry>& backups, const std::string& serial);
  // The row chosen when the window was accepted.
  std::optional<BackupEntry> Chosen() const;

  QLabel* lbl_Device;
  QTableWidget* grd_Backups;
  QPushButton* bt_Restore;
  QPushButton* bt_Cancel;

 private:
  std::vector<BackupEntry> backups_;
};

}  // namespace quillon
