#pragma once
// The main window's commands around backups: "Сравнить с файлом…" (file menu), "Сравнить с
// устройством…" (device menu), "Восстановить из резервной копии…" and the backup-before-write setting
// (tools menu), and the backup step of the transfer window's writes.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;

namespace quillon {

class DeviceWindows;
class Tfrm_compare;
class Tfrm_main;
class Tfrm_restore;
class WriteBackupStep;

class BackupCommands : public QObject {
  Q_OBJECT

 public:
  BackupCommands(Tfrm_main& main, DeviceWindows& devices);
  ~BackupCommands() override;

  QAction* mn_CompareFile;
  QAction* mn_CompareDevice;
  QAction* mn_Restore;
  QAction* mn_BackupBeforeWrite;  // checkable: the setting

  Tfrm_compare& CompareWindow() { return *compare_; }
  Tfrm_restore& RestoreWindow() { return *restore_; }
  WriteBackupStep& WriteStep() { return *step_; }
  // The settings file to compare with; an empty text when the user cancelled. Tests answer here.
  std::function<QString()> chooseFile;

  void CompareWithFile();
  void CompareWithDevice();
  void Restore();

 private:
  bool EnsureConnected();
  int MarkTables(const std::vector<std::string>& tables);

  Tfrm_main& main_;
  DeviceWindows& devices_;
  std::unique_ptr<Tfrm_compare> compare_;
  std::unique_ptr<Tfrm_restore> restore_;
  std::unique_ptr<WriteBackupStep> step_;
};

}  // namespace quillon
