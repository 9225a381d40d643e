// The main window's device commands with every window of the program, on the demo device: connect and
// the device panel, reads and writes of the marked tables with the real dialog boxes, the tools.
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <fstream>

#include "devicelink/settings_drivers.h"
#include "model/device_configuration.h"
#include "schema/database.h"
#include "shell/application_windows.h"
#include "shell/database_tree_view.h"
#include "shell/demo_device.h"
#include "shell/device_windows.h"
#include "shell/frm_read.h"
#include "shell/message_boxes.h"
#include "shell/message_dialog.h"
#include "sim_fixture.h"

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

// The whole program on private folders, its demo device started.
struct Program {
  // Points the temporary root and the current directory at the private folder, then builds all
  // windows with the options, starts the device side and opens the startup database. The result of
  // Start is kept in started and also reported as a failure with its error text, so tests can
  // assert on it before they use the device.
  explicit Program(DeviceOptions options = DemoOptions()) {
    ShellEnvironment environment;
    environment.temporaryRoot = folder.path().toStdString();
    environment.currentDirectory = folder.path().toStdString();
    windows = std::make_unique<ApplicationWindows>(environment, std::move(options));
    QString error;
    started = windows->Devices().Start(&error);
    EXPECT_TRUE(started) << error.toStdString();
    main().OpenStartupDatabase();
  }
  // The default options use the built-in simulator and no port path.
  static DeviceOptions DemoOptions() {
    DeviceOptions options;
    options.simulator = true;
    return options;
  }
  Tfrm_main& main() { return windows->MainWindow(); }
  // CurrentDatabase is dereferenced, so this is only valid once the constructor has opened the
  // startup database.
  Database& database() { return *main().CurrentDatabase(); }
  DemoDevice& demo() { return *windows->Devices().Demo(); }
  Tfrm_read& transfer() { return windows->Devices().TransferWindow(); }
  QTreeWidgetItem* rootItem() { return main().ItemOf(*database().root); }

  // Declared before windows, so it is destroyed after them and the folder outlives every window
  // that uses it.
  QTemporaryDir folder;
  std::unique_ptr<ApplicationWindows> windows;
  bool started = false;
};

// Answers every message box and question box of the program as it comes up, in order, with the button
// of the next caption ("Отмена" when none is left), and keeps their texts. Answers from its own timer,
// inside the box's loop, so that a box that follows at once gets its own answer.
class BoxAnswerer {
 public:
  // Polls every 10 ms. The timer also fires inside a modal box's own event loop, so a blocking box
  // is answered while the test is still inside the call that opened it.
  explicit BoxAnswerer(QStringList captions = {}) : captions_(std::move(captions)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start();
  }
  QStringList texts;

 private:
  // Only QMessageBox and MessageDialog are answered; other modal windows, such as the transfer
  // window, are left to the Scenario.
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    QString text;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      text = box->text();
    } else if (auto* dialog = qobject_cast<MessageDialog*>(modal)) {
      text = dialog->lbl_Text->text();
    } else {
      return;
    }
    // A box that is closing can still be the active modal widget on a later tick; skipping it
    // keeps one box from being recorded and answered twice.
    if (!modal->isVisible()) return;
    texts << text;
    // Captions are used up in order, one per box, so the list must match the order in which the
    // boxes appear.
    const QString caption = captions_.isEmpty() ? QStringLiteral("Отмена") : captions_.takeFirst();
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
      // Mnemonic ampersands are stripped before comparing, and hidden buttons are skipped, so a
      // caption only matches a button the user could press.
      if (button->text().remove(QLatin1Char('&')) == caption && button->isVisible()) {
        button->click();
        return;
      }
    }
    // When no button matches, the box is closed so that the test does not hang inside its loop.
    ADD_FAILURE() << "no button " << caption.toStdString() << " on " << text.toStdString();
    modal->close();
  }
  QStringList captions_;
  QTimer timer_;
};

std::vector<QString> Labels(Tfrm_main& w) {
  // Device type, software version and free space: the three values of the device panel.
  return {w.lbl_vType->text(), w.lbl_vSoftVer->text(), w.lbl_vFreeSpace->text()};
}

TEST(MainWindowDevice, ConnectShowsTheDevicePanelAndDisconnectHidesIt) {
  Program program;
  ASSERT_TRUE(program.started);
  Tfrm_main& w = program.main();
  // Before connecting, the not-connected label is what the panel shows.
  EXPECT_TRUE(w.lbl_nDisc->isVisibleTo(&w));
  w.bt_Connect->click();
  ASSERT_TRUE(w.Connected());
  EXPECT_TRUE(w.bt_Connect->isChecked());
  EXPECT_EQ(w.State(), ShellState::Clean);
  // The simulator holds no voice files: 8 MiB free, 34 whole minutes.
  EXPECT_EQ(Labels(w),
            (std::vector<QString>{QString::fromStdString(DefaultConfiguration().Name), "2.14.03", "34 мин."}));
  EXPECT_FALSE(w.lbl_nDisc->isVisibleTo(&w));
  EXPECT_TRUE(w.lbl_vFreeSpace->isVisibleTo(&w));
  // While connected, the log, firmware upload and reset tools stay disabled and Read is enabled.
  for (QAction* tool : {w.mn_Log, w.mn_UploadProgram, w.mn_ResetSettings}) EXPECT_FALSE(tool->isEnabled());
  EXPECT_TRUE(w.mn_Read->isEnabled());
  // The demo's control channel reports console mode while connected and logged-out after the
  // disconnect below.
  EXPECT_EQ(program.demo().Control("state"), QStringLiteral("OK console"));

  w.bt_Connect->click();
  EXPECT_FALSE(w.Connected());
  EXPECT_FALSE(w.bt_Connect->isChecked());
  EXPECT_TRUE(w.lbl_nDisc->isVisibleTo(&w));
  EXPECT_FALSE(w.lbl_vType->isVisibleTo(&w));
  EXPECT_EQ(program.demo().Control("state"), QStringLiteral("OK logged-out"));
}

TEST(MainWindowDevice, ConnectToAPortThatDoesNotOpenReportsIt) {
  DeviceOptions options;
  options.portPath = "/nonexistent/tty";
  // The port path cannot be opened. started is not asserted, because the test is about connect
  // failing, not the simulator.
  Program program(options);
  Tfrm_main& w = program.main();
  BoxAnswerer boxes({"OK"});
  w.mn_Connect->trigger();
  // Exactly one box appears, answered with OK. The window stays clean, disconnected, and shows the
  // not-connected label.
  ASSERT_EQ(boxes.texts.size(), 1);
  const QString shown = boxes.texts.front();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Не удалось открыть COM порт."))) << shown.toStdString();
  EXPECT_FALSE(w.Connected());
  EXPECT_EQ(w.State(), ShellState::Clean);
  EXPECT_TRUE(w.lbl_nDisc->isVisibleTo(&w));
}

// read chooses between the Read and Write buttons; message is the expected text of the single box.
struct EmptyCase {
  const char* name;
  bool read;
  const char* message;
};

TEST(MainWindowDevice, NothingMarkedIsReportedAndThePageComesBack) {
  for (const EmptyCase& c : {EmptyCase{"read", true, "Выберите объекты для чтения в панели слева."},
                             EmptyCase{"write", false, "Выберите объекты для записи в панели слева."}}) {
    SCOPED_TRACE(c.name);
    Program program;
    ASSERT_TRUE(program.started);
    Tfrm_main& w = program.main();
    w.bt_Connect->click();
    ASSERT_TRUE(w.Connected());
    KT_TABLE* leaf = program.database().LeafTables().front();
    // A table is selected but nothing is marked, so the command has nothing to transfer.
    w.SelectTable(*leaf);
    BoxAnswerer boxes({"OK"});
    if (c.read) {
      w.bt_Read->click();
    } else {
      w.bt_Write->click();
    }
    EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8(c.message)});
    EXPECT_FALSE(program.transfer().isVisible());
    // Still the selected table's page, and the tree as it was.
    EXPECT_EQ(w.kt_treeview->currentItem(), w.ItemOf(*leaf));
    // The editor panel still holds widgets, so the selected table's page was not cleared.
    EXPECT_FALSE(w.pnl_editor->findChildren<QWidget*>().isEmpty());
    // Disconnects before the next case builds its own Program.
    w.bt_Connect->click();
  }
}

TEST(MainWindowDevice, ReadOfAMarkedBranchTakesItsLeavesAndRebuildsTheTreeCollapsed) {
  Program program;
  ASSERT_TRUE(program.started);
  Tfrm_main& w = program.main();
  w.bt_Connect->click();
  ASSERT_TRUE(w.Connected());
  // A node whose children are all leaves: marking it sends the children, not the node itself.
  KT_TABLE* branch = nullptr;
  // Picks the first child of the root that has at least two children, all of them leaves.
  for (KT_TABLE* table : program.database().root->TreeChildren()) {
    const auto& children = table->TreeChildren();
    if (children.size() >= 2 &&
        std::all_of(children.begin(), children.end(), [](KT_TABLE* child) { return child->TreeChildren().empty(); })) {
      branch = table;
      break;
    }
  }
  ASSERT_NE(branch, nullptr);
  branch->ToggleMark();
  std::vector<TransferEntry> expected;
  // fillMarkList walks from the root item and must list exactly the branch's children in tree
  // order, without the branch itself.
  w.fillMarkList(program.rootItem(), expected);
  ASSERT_EQ(expected.size(), branch->TreeChildren().size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i].table, branch->TreeChildren()[i]);

  KT_TABLE* first = branch->TreeChildren().front();
  w.SelectTable(*first);
  QStringList rows;
  Scenario scenario;
  scenario
      .When([&] { return program.transfer().isVisible(); },
            [&] {
              Tfrm_read& t = program.transfer();
              const QTableWidget* grid = Widget<QTableWidget>(t, "grd");
              // Column 1 of the transfer grid holds the names shown to the user, collected before
              // Read is pressed.
              for (int r = 0; r < grid->rowCount(); ++r) rows << grid->item(r, 1)->text();
              Click(Button(t, "bt_Read"));
            })
      .When([&] { return program.transfer().UiState() == Tfrm_read::usReadDone; },
            [&] { Click(Button(program.transfer(), "bt_Ready")); });
  // Read opens the transfer window modally. The scenario collects its rows, starts the read, and
  // presses Ready once the state is usReadDone.
  w.bt_Read->click();
  ASSERT_TRUE(scenario.Done());
  QStringList names;
  // The expected name is the part of each display name before its first colon.
  for (const TransferEntry& entry : expected) names << QString::fromStdString(entry.displayName).section(':', 0, 0);
  EXPECT_EQ(rows, names);

  // One root, collapsed, nothing selected, and the branch's children still below it.
  ASSERT_EQ(w.kt_treeview->topLevelItemCount(), 1);
  QTreeWidgetItem* root = w.kt_treeview->topLevelItem(0);
  EXPECT_EQ(Tfrm_main::TableOf(root), program.database().root.get());
  EXPECT_FALSE(root->isExpanded());
  EXPECT_EQ(w.kt_treeview->currentItem(), nullptr);
  EXPECT_TRUE(w.kt_treeview->selectedItems().isEmpty());
  // Rebuilding the tree kept an item for the branch's first child.
  EXPECT_NE(w.ItemOf(*first), nullptr);
  w.bt_Connect->click();
}

// Writes a 16-bit mono 8000 Hz PCM WAV file of 800 zero samples, creating its folder first. Every
// header number is stored little-endian by le.
void WriteSilentWav(const fs::path& path) {
  fs::create_directories(path.parent_path());
  const std::uint32_t samples = 800;
  std::string wav = "RIFF";
  // Appends the given number of low bytes of value, lowest first; for example le(16, 2) adds 0x10
  // then 0x00.
  const auto le = [&wav](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  // The RIFF size counts everything after this field: 36 header bytes plus 1600 data bytes.
  le(36 + samples * 2, 4);
  wav += "WAVEfmt ";
  le(16, 4);
  le(1, 2);     // PCM
  le(1, 2);     // mono
  le(8000, 4);  // rate
  // Byte rate: 8000 samples per second times 2 bytes.
  le(16000, 4);
  // Block align of 2 bytes, then 16 bits per sample.
  le(2, 2);
  le(16, 2);
  wav += "data";
  le(samples * 2, 4);
  wav.append(samples * 2, '\0');
  std::ofstream(path, std::ios::binary) << wav;
}

TEST(MainWindowDevice, WriteAsksToReplaceForAllAndToDelete) {
  Program program;
  ASSERT_TRUE(program.started);
  Tfrm_main& w = program.main();
  w.bt_Connect->click();
  ASSERT_TRUE(w.Connected());
  // The first three voice-file fields of the leaves, in the order the write visits them.
  struct FileField {
    KT_TABLE* table;
    KT_RECORD* record;
  };
  std::vector<FileField> fields;
  for (KT_TABLE* table : program.database().LeafTables()) {
    for (KT_RECORD* record : FileRecords(*table)) {
      // Keeps the first three file records in leaf order, which may include several from the same
      // table.
      if (fields.size() < 3) fields.push_back({table, record});
    }
  }
  ASSERT_EQ(fields.size(), 3u);
  for (const FileField& field : fields) {
    // A table is marked only when it is still unmarked, because ToggleMark would unmark a table
    // that holds more than one of the fields.
    if (field.table->State() == KT_TABLE::kStateNotMarked) field.table->ToggleMark();
    // The device address is the table's value followed by the record's code. set-file puts an
    // existing old.ktm there, so each write meets a file already present.
    const QString address = QString::fromStdString(field.table->GetValue() + field.record->Code());
    EXPECT_TRUE(program.demo().Control("set-file " + address + " old.ktm 100").startsWith("OK"));
  }
  // The first two have a file of their own (replace), the third none (delete).
  for (int i = 0; i < 2; ++i) {
    // The first two fields name a new wav file that is written into the transfer's local folder
    // for that table and record.
    fields[i].record->SetValue("hello" + std::to_string(i) + ".wav");
    WriteSilentWav(program.transfer().Transfer().LocalFolder(*fields[i].table, *fields[i].record) /
                   ("hello" + std::to_string(i) + ".wav"));
  }
  std::vector<TransferEntry> order;
  w.fillMarkList(program.rootItem(), order);
  // The write visits fields[0]'s table first, so the first question is about it.
  ASSERT_EQ(order.front().table, fields[0].table);

  // The for-all caption answers the first replace question, and the plain yes answers the delete
  // question that follows.
  BoxAnswerer boxes({QStringLiteral("Да - для всех"), QStringLiteral("Да")});
  Scenario scenario;
  scenario.When([&] { return program.transfer().isVisible(); }, [&] { Click(Button(program.transfer(), "bt_Write")); })
      .When(
          [&] {
            return program.transfer().UiState() != Tfrm_read::usBusy &&
                   program.transfer().UiState() != Tfrm_read::usReady;
          },
          [&] { Click(Button(program.transfer(), "bt_Ready")); });
  w.bt_Write->click();
  // On failure the box texts collected so far are printed, to show where the write stopped.
  ASSERT_TRUE(scenario.Done()) << boxes.texts.join('|').toStdString();
  const QStringList questions = boxes.texts;
  const QString replace =
      QString::fromStdString(fields[0].table->GetDescription()) + ": Файл уже существует. Заменить?";
  const QString remove = QString::fromStdString(fields[2].table->GetDescription()) + ": Файл уже существует. Удалить?";
  EXPECT_EQ(questions, (QStringList{replace, remove}));
  // The second replacement needed no question; the third field's file is gone.
  for (int i = 0; i < 3; ++i) {
    const QString answer = program.demo().Control("get " + QString::fromStdString(fields[i].table->GetValue()));
    // No field of the three may still name old.ktm after the write.
    EXPECT_FALSE(answer.contains("old.ktm")) << i << ": " << answer.toStdString();
  }
  EXPECT_EQ(Widget<QTableWidget>(program.transfer(), "grd")->item(0, 2)->text(), QStringLiteral("OK"));
  w.bt_Connect->click();
}

TEST(MainWindowDevice, ALostLineIsShownOnceAndTheWindowGoesToTheDisconnectedState) {
  Program program;
  ASSERT_TRUE(program.started);
  Tfrm_main& w = program.main();
  w.bt_Connect->click();
  ASSERT_TRUE(w.Connected());
  // The device is switched off while nothing waits on it; its adapter vanishes with it.
  ASSERT_EQ(program.demo().Control("usb-replug on"), QStringLiteral("OK"));
  // Created before the power cycle, so the lost-line box is answered as soon as it opens.
  BoxAnswerer boxes({"OK"});
  ASSERT_EQ(program.demo().Control("power-cycle 3000"), QStringLiteral("OK"));
  // Waits up to 2000 ms for the disconnect, then 300 ms more so that a second lost-line box would
  // have time to appear and be counted.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Connected(); }, 2000));
  QTest::qWait(300);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.front().startsWith(QStringLiteral("Связь с устройством потеряна\n")))
      << boxes.texts.front().toStdString();
  EXPECT_FALSE(w.bt_Connect->isChecked());
  EXPECT_TRUE(w.lbl_nDisc->isVisibleTo(&w));
  EXPECT_EQ(w.lbl_nDisc->text(), QStringLiteral("Устройство не подключено"));
  EXPECT_FALSE(w.lbl_vType->isVisibleTo(&w));
  EXPECT_TRUE(w.mn_Connect->isEnabled());
}

TEST(MainWindowDevice, ALineLostDuringAReadIsShownOnceAndTheWindowGoesToTheDisconnectedState) {
  Program program;
  ASSERT_TRUE(program.started);
  Tfrm_main& w = program.main();
  w.bt_Connect->click();
  ASSERT_TRUE(w.Connected());
  ASSERT_EQ(program.demo().Control("usb-replug on"), QStringLiteral("OK"));
  // Marks the system parameters table so that Read has something to transfer.
  program.database().sysParam->ToggleMark();
  BoxAnswerer boxes({"OK"});
  Scenario scenario;
  scenario
      .When([&] { return program.transfer().isVisible(); },
            [&] {
              // The power cycle starts just before Read is pressed, so the line drops while the
              // read is waiting on the device.
              EXPECT_EQ(program.demo().Control("power-cycle 3000"), QStringLiteral("OK"));
              Click(Button(program.transfer(), "bt_Read"));
            })
      .When([&] { return !boxes.texts.isEmpty() && program.transfer().UiState() != Tfrm_read::usBusy; },
            [&] { program.transfer().reject(); });
  // Once the lost-line box has been answered and the window is no longer busy, the scenario
  // rejects the transfer window. The main window must then be disconnected, with only one box
  // shown.
  w.bt_Read->click();
  ASSERT_TRUE(scenario.Done()) << boxes.texts.join('|').toStdString();
  QTest::qWait(300);
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
  EXPECT_TRUE(boxes.texts.front().startsWith(QStringLiteral("Связь с устройством потеряна\n")))
      << boxes.texts.front().toStdString();
  EXPECT_FALSE(w.Connected());
  EXPECT_TRUE(w.lbl_nDisc->isVisibleTo(&w));
}

}  // namespace
}  // namespace quillon::test
