// Every window and dialog of the shell in its widest state, with the application's font and with a
// larger one: no visible control is cut off, squeezed below what its text needs, or drawn over a
// sibling. CTest runs these tests once more at a scale factor of 1.5.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <functional>

#include "editors/layout_faults.h"
#include "modal_driver.h"
#include "model/device_configuration.h"
#include "platform/settings_store.h"
#include "schema/database.h"
#include "shell/about_dialog.h"
#include "shell/device_windows.h"
#include "shell/firmware_panel.h"
#include "shell/frm_clock.h"
#include "shell/frm_read.h"
#include "shell/main_window.h"
#include "shell/message_boxes.h"
#include "shell/number_entry_dialog.h"
#include "shell/text_entry_dialog.h"
#include "shell_fixture.h"

namespace quillon {
namespace {

using testing::CollectLayoutFaults;

// The application font for the test, put back afterwards.
class ScopedApplicationFont {
 public:
  explicit ScopedApplicationFont(double factor) : saved_(QApplication::font()) {
    QFont font = saved_;
    font.setPointSizeF(saved_.pointSizeF() * factor);
    QApplication::setFont(font);
  }
  ~ScopedApplicationFont() { QApplication::setFont(saved_); }

 private:
  QFont saved_;
};

std::string Faults(QWidget& window) {
  QApplication::processEvents();
  QStringList faults;
  CollectLayoutFaults(&window, &window, faults);
  return faults.join(QLatin1Char('\n')).toStdString();
}

std::string Where(const char* what, double factor) {
  return std::string(what) + " at font x" + std::to_string(factor);
}

const DeviceConfiguration& LongestTypeName() {
  const auto configurations = DeviceConfigurations();
  return *std::max_element(configurations.begin(), configurations.end(),
                           [](const auto& a, const auto& b) { return a.Name.size() < b.Name.size(); });
}

class WindowLayoutTest : public testing::ShellFixture, public ::testing::WithParamInterface<double> {};

TEST_P(WindowLayoutTest, MainWindowConnectedWithTheLongestDeviceType) {
  const ScopedApplicationFont font(GetParam());
  // The configuration the user chose last is the one the untitled database is made for; later tests
  // get the default again.
  struct StoredConfiguration {
    explicit StoredConfiguration(int id) { Store().setValue(QString::fromLatin1(kConfigIdKey), id); }
    ~StoredConfiguration() { Store().remove(QString::fromLatin1(kConfigIdKey)); }
    static QSettings Store() { return QSettings(QStringLiteral("ORMA"), QStringLiteral("Quillon")); }
  } stored(LongestTypeName().ConfigID);
  Tfrm_main& window = StartWindow();
  window.SetShellState(ShellState::Clean, true);
  ShowWindow();
  EXPECT_EQ(window.lbl_vType->text(), QString::fromStdString(LongestTypeName().Name));
  EXPECT_EQ(window.stDeviceType->text(), QString::fromStdString(LongestTypeName().Name));
  EXPECT_GE(window.width(), Tfrm_main::kClientWidth);
  EXPECT_EQ(Faults(window), "") << Where("connected", GetParam());
  window.SetShellState(ShellState::Clean, false);
  EXPECT_EQ(Faults(window), "") << Where("disconnected", GetParam());
}

// The window grows and the editor area with it; every table's page fills the larger area.
TEST_P(WindowLayoutTest, MainWindowResizedLargerKeepsEveryPageLaidOut) {
  const ScopedApplicationFont font(GetParam());
  Tfrm_main& window = StartWindow();
  ShowWindow();
  const int editorWidth = window.pnl_editor->width();
  const int treeWidth = window.pnl_tree->width();
  window.resize(window.width() + 500, window.height() + 300);
  QApplication::processEvents();
  EXPECT_GT(window.pnl_editor->width(), editorWidth);
  EXPECT_EQ(window.pnl_tree->width(), treeWidth);  // the tree keeps its width; the editor takes the rest
  EXPECT_GE(window.pnl_editor->width() + window.pnl_tree->width() + window.Splitter1->handleWidth(),
            window.Splitter1->width());

  Database& database = *window.CurrentDatabase();
  std::vector<KT_TABLE*> tables;
  std::function<void(KT_TABLE&)> collect = [&](KT_TABLE& table) {
    tables.push_back(&table);
    for (KT_TABLE* child : table.TreeChildren()) collect(*child);
  };
  collect(*database.root);
  ASSERT_GT(tables.size(), 10u);
  for (KT_TABLE* table : tables) {
    window.SelectTable(*table);
    QApplication::processEvents();
    QWidget* page = nullptr;
    for (QWidget* child : window.pnl_editor->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (child->isVisible()) page = child;
    }
    const std::string name = table->KT_TYPE::GetDescription();
    ASSERT_NE(page, nullptr) << name;
    EXPECT_EQ(page->size(), window.pnl_editor->size()) << name;
    QStringList faults;
    CollectLayoutFaults(page, &window, faults);
    EXPECT_TRUE(faults.isEmpty()) << Where(name.c_str(), GetParam()) << ":\n" << faults.join('\n').toStdString();
  }
}

TEST_P(WindowLayoutTest, TransferWindowInEveryMode) {
  const ScopedApplicationFont font(GetParam());
  Tfrm_main& window = StartWindow();
  DeviceWindows devices(DeviceOptions{}, &window);
  Tfrm_read& transfer = devices.TransferWindow();

  struct Mode {
    int mode;
    const char* name;
  };
  for (const Mode& mode : {Mode{Tfrm_read::tmRead, "read"}, Mode{Tfrm_read::tmWrite, "write"},
                           Mode{Tfrm_read::tmFirmware, "firmware"}, Mode{Tfrm_read::tmFullReset, "reset"}}) {
    transfer.SetTransferMode(mode.mode);
    transfer.show();
    // No device here: the boot loader job is not started.
    testing::Child<QTimer>(transfer, "tmr_ULProgram")->stop();
    if (mode.mode == Tfrm_read::tmFirmware) {
      // A long instruction, with the progress bar shown.
      auto* firmware = testing::Child<FirmwarePanel>(transfer, "pn_ULProgram");
      firmware->SetInstruction(
          "Выключите устройство из сети, подождите 5 секунд и снова включите его. Затем нажмите "
          "кнопку «Далее». Не отключайте устройство до окончания обновления прошивки.");
      firmware->ShowProgress(40);
    }
    EXPECT_EQ(Faults(transfer), "") << Where(mode.name, GetParam());
    transfer.hide();
  }

  // The diagnostics panel with a filter box for every line of the largest device.
  const auto configurations = DeviceConfigurations();
  const DeviceConfiguration& most =
      *std::max_element(configurations.begin(), configurations.end(),
                        [](const auto& a, const auto& b) { return a.LineCount < b.LineCount; });
  transfer.configuration = most;
  std::string faults = "not shown";
  testing::WhenModalShown([&](QWidget& modal) {
    faults = Faults(modal);
    transfer.done(QDialog::Rejected);
  });
  transfer.ShowDiagnostics();
  EXPECT_EQ(faults, "") << Where("diagnostics", GetParam());
}

TEST_P(WindowLayoutTest, DialogBoxes) {
  const ScopedApplicationFont font(GetParam());
  Tfrm_main& window = StartWindow();
  DeviceWindows devices(DeviceOptions{}, &window);
  Tfrm_msg_err_ari error(&window);
  Tfrm_msg_warn_query query(&window);
  Tfrm_msg_warn_query_all queryAll(&window);
  Tfrm_editbox textEntry(&window);
  Tfrm_spec1 numberEntry(&window);
  Tfrm_about about(&window);
  struct Dialog {
    QWidget* window;
    const char* name;
  };
  for (const Dialog& dialog :
       {Dialog{&devices.ClockWindow(), "clock"}, Dialog{&error, "error"}, Dialog{&query, "query"},
        Dialog{&queryAll, "query all"}, Dialog{&textEntry, "text entry"}, Dialog{&numberEntry, "number entry"},
        Dialog{&about, "about"}}) {
    dialog.window->show();
    EXPECT_EQ(Faults(*dialog.window), "") << Where(dialog.name, GetParam());
    dialog.window->hide();
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, WindowLayoutTest, ::testing::Values(1.0, 1.5));

}  // namespace
}  // namespace quillon
