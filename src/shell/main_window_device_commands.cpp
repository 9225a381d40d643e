// The device commands of the main window and its device panel. The device session and the transfers
// themselves live in the device link; these slots prepare and dispatch.
#include <QLabel>
#include <charconv>

#include "model/device_configuration.h"
#include "model/kt_table.h"
#include "schema/database.h"
#include "shell/main_window.h"

namespace quillon {
namespace {

// 240000 bytes of the device's voice memory hold one minute of speech.
constexpr long long kBytesPerMinute = 240000;

std::string DisplayTextOf(const KT_TABLE* table, const char* key) {
  const KT_RECORD* record = table ? table->FindRecord(key) : nullptr;
  return record ? record->GetDisplayText() : std::string();
}

}  // namespace

long long FreeSpaceMinutes(const std::string& freeSpaceBytes) {
  long long bytes = 0;
  const char* end = freeSpaceBytes.data() + freeSpaceBytes.size();
  const auto [stop, error] = std::from_chars(freeSpaceBytes.data(), end, bytes);
  if (error != std::errc() || stop != end) return 0;
  return bytes / kBytesPerMinute;
}

void Tfrm_main::Connect() {}

void Tfrm_main::Disconnect() {}

void Tfrm_main::Read() {}

void Tfrm_main::Write() {}

void Tfrm_main::DateTime() {}

void Tfrm_main::Log() {}

void Tfrm_main::ResetSettings() {}

void Tfrm_main::UploadProgram() {}

void Tfrm_main::UpdateDevicePanel() {
  const bool connected = connected_;
  for (QLabel* label : {lbl_nType, lbl_vType, lbl_nSoftVer, lbl_vSoftVer, lbl_nFreeSpace, lbl_vFreeSpace}) {
    label->setVisible(connected);
  }
  lbl_nDisc->setVisible(!connected);
  if (!connected) return;
  const KT_TABLE* deviceInfo = database_ ? database_->deviceInfo.get() : nullptr;
  lbl_vType->setText(QString::fromStdString(SelectedConfiguration().Name));
  lbl_vSoftVer->setText(QString::fromStdString(DisplayTextOf(deviceInfo, "SoftVer")));
  lbl_vFreeSpace->setText(QString::number(FreeSpaceMinutes(DisplayTextOf(deviceInfo, "FreeSpaceBytes"))) +
                          QStringLiteral(" мин."));
}

}  // namespace quillon
