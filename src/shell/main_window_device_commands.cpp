// The device commands of the main window and its device panel. The device session and the transfers
// themselves live in the device link; these slots prepare and dispatch.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QTreeWidgetItem>
#include <any>
#include <charconv>

#include "devicelink/settings_drivers.h"
#include "model/device_configuration.h"
#include "model/kt_table.h"
#include "model/user_prompt.h"
#include "schema/database.h"
#include "shell/configuration_tools.h"
#include "shell/database_tree_view.h"
#include "shell/device_windows.h"
#include "shell/frm_read.h"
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

void Tfrm_main::fillMarkList(QTreeWidgetItem* node, std::vector<TransferEntry>& list) const {
  for (int i = 0; i < node->childCount(); ++i) {
    QTreeWidgetItem* child = node->child(i);
    KT_TABLE* table = TableOf(child);
    if (table && table->State() > KT_TABLE::kStateNotMarked && child->childCount() == 0) {
      list.push_back({table->GetDescription(), table});
    }
    fillMarkList(child, list);
  }
}

void Tfrm_main::AttachDeviceWindows(DeviceWindows* devices) {
  devices_ = devices;
  if (!devices_) return;
  // Queued: the port reports the loss from inside its own signal.
  devices_->SetLineLostHandler([this] { QTimer::singleShot(0, this, [this] { OnLineLost(); }); });
}

void Tfrm_main::OnLineLost() {
  if (!connected_ || !devices_ || !devices_->LineLost()) return;
  if (QApplication::activeModalWidget()) return;  // the window's job tells, and FollowLostLine follows
  Prompt().ShowError(devices_->LineLostText());
  FollowLostLine();
}

void Tfrm_main::FollowLostLine() {
  if (connected_ && devices_ && devices_->LineLost()) SetShellState(state_, false);
}

void Tfrm_main::PrepareDeviceWindows() {
  devices_->Prepare(*database_, tempFolder_, comPort_, [this] { UpdateDevicePanel(); });
}

void Tfrm_main::Connect() {
  if (!devices_ || !database_) return;
  const ShellState remembered = state_;
  SetShellState(ShellState::Busy, connected_);
  PrepareDeviceWindows();
  const bool connected = devices_->Connect(*database_);
  SetShellState(remembered, connected);
}

void Tfrm_main::Disconnect() {
  if (!devices_) return;
  const ShellState remembered = state_;
  SetShellState(ShellState::Busy, connected_);
  devices_->Disconnect();
  SetShellState(remembered, false);
}

void Tfrm_main::Read() {
  TransferMarkedTables(true);
}

void Tfrm_main::Write() {
  // The check is offered, never imposed: the user may write a configuration with errors.
  if (auto* tools = findChild<ConfigurationTools*>(); tools && !tools->ConfirmWrite()) return;
  TransferMarkedTables(false);
}

void Tfrm_main::TransferMarkedTables(bool read) {
  if (!devices_ || !database_) return;
  Tfrm_read& window = devices_->TransferWindow();
  std::vector<TransferEntry>& list = window.Transfer().transferList;
  list.clear();
  // The page gives up what was typed into it before its table travels, and comes back afterwards.
  KT_TABLE* const page = std::exchange(shownTable_, nullptr);
  if (page) page->HideEditor();
  const auto showPageAgain = [this, page] {
    shownTable_ = page;
    if (page) page->ShowEditor(std::any(pnl_editor), std::any(static_cast<QWidget*>(this)));
  };
  if (QTreeWidgetItem* rootItem = ItemOf(*database_->root)) fillMarkList(rootItem, list);
  if (list.empty()) {
    Prompt().ShowMessage(read ? "Выберите объекты для чтения в панели слева."
                              : "Выберите объекты для записи в панели слева.");
    showPageAgain();
    return;
  }
  PrepareDeviceWindows();
  if (read) {
    window.ShowRead();
  } else {
    window.ShowWrite();
  }
  FollowLostLine();
  showPageAgain();
  if (!read) return;
  // The read may have changed any table: the tree starts again from the root, collapsed and with no
  // node selected.
  ClearTree();
  KT_TABLE& root = *database_->root;
  QTreeWidgetItem* rootItem = MakeTreeItem(root, nullptr);
  root.ShowAsTreeRoot(this);
  AddTreeItems(root, rootItem);
}

void Tfrm_main::DateTime() {
  if (!devices_ || !database_) return;
  devices_->ShowClock(*database_);
  FollowLostLine();
}

void Tfrm_main::RunDeviceTool(int (Tfrm_read::*show)()) {
  if (!devices_ || !database_) return;
  const ShellState remembered = state_;
  PrepareDeviceWindows();
  (devices_->TransferWindow().*show)();
  SetShellState(remembered, false);
}

void Tfrm_main::Log() {
  RunDeviceTool(&Tfrm_read::ShowDiagnostics);
}

void Tfrm_main::ResetSettings() {
  RunDeviceTool(&Tfrm_read::ShowFullReset);
}

void Tfrm_main::UploadProgram() {
  RunDeviceTool(&Tfrm_read::ShowFirmwareUpload);
}

void Tfrm_main::UpdateDevicePanel() {
  const bool connected = connected_;
  for (QLabel* label : {lbl_nType, lbl_vType, lbl_nSoftVer, lbl_vSoftVer, lbl_nFreeSpace, lbl_vFreeSpace}) {
    label->setVisible(connected);
  }
  lbl_nDisc->setVisible(!connected);
  if (!connected) return;
  const KT_TABLE* deviceInfo = database_ ? database_->deviceInfo.get() : nullptr;
  lbl_vType->setText(QString::fromStdString(Configuration().Name));
  lbl_vSoftVer->setText(QString::fromStdString(DisplayTextOf(deviceInfo, "SoftVer")));
  lbl_vFreeSpace->setText(QString::number(FreeSpaceMinutes(DisplayTextOf(deviceInfo, "FreeSpaceBytes"))) +
                          QStringLiteral(" мин."));
}

}  // namespace quillon
