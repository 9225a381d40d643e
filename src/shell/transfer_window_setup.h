#pragma once
// What the transfer window and the panels it hosts share: the window's modes and the inputs the main
// window (or a test) gives it before a job.

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "model/device_configuration.h"
#include "model/kt_table.h"

namespace quillon {

struct TransferModes {
  enum TransferModeValue { tmRead = 0, tmWrite = 1, tmFirmware = 2, tmDiagnostics = 3, tmFullReset = 4 };
  enum UiStateValue { usIdle = 0, usReady = 1, usBusy = 2, usPartial = 3, usReadDone = 4, usWriteDone = 5 };
};

struct TransferWindowSetup {
  // The device-information table the write run reads again, and what runs after it was read.
  KT_TABLE* deviceInfo = nullptr;
  std::function<void()> onDeviceInfo;
  // A step run when "Старт записи" is pressed, before the write (the backup of the device): the rows it
  // shows above the write's own rows, and the step itself, whose entries are those rows; false from run
  // stops the write. Unset, the write starts at once.
  struct WriteStep {
    std::function<std::vector<std::string>()> rows;
    std::function<bool()> run;
  };
  WriteStep beforeWrite;
  // The configuration of the database the jobs run for: the firmware file pattern, the line count.
  DeviceConfiguration configuration = DefaultConfiguration();

  // Dialogs the tests answer in place of the user: the firmware file, the log file and the warnings
  // with Yes and No. Empty strings and false mean the user declined.
  std::function<QString(const QString& title, const QString& filter)> chooseOpenFile;
  std::function<QString(const QString& title, const QString& filter)> chooseSaveFile;
  std::function<bool(const QString& text)> askYesNo;
};

}  // namespace quillon
