/*
 * Checks that Tfrm_main::SetShellState applies its enable table for every pair of shell state and
 * connection. It also checks the connect button's tool tip, the device panel labels, the window's
 * size limits and status panels, the menu captions and the splitter's lower bounds. Each table row
 * is an Expected whose enabled map comes from Commands, and IsEnabled resolves each name. The
 * state test reuses one window for all rows, so every row must set each checked property itself,
 * and the final reset to Clean must clear the busy cursor.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>
#include <map>

#include "shell/database_tree_view.h"
#include "shell/main_window.h"

namespace quillon {
namespace {

// Whether each command is enabled; for bt_Connect also whether it is down.
struct Expected {
  // Passed to SetShellState and expected back from State().
  ShellState state;
  // Passed as the connected flag and expected back from Connected().
  bool connected;
  std::map<std::string, bool> enabled;
  // Expected checked state of bt_Connect; in every row it equals connected, whatever the state.
  bool connectDown;
  // Expected visibility of pnl_meedle; the same flag is expected for kt_treeview being enabled,
  // and its inverse for Image1 being visible.
  bool middleVisible;
  // Whether the application-wide override cursor must be the wait cursor; true only in the two
  // Busy rows.
  bool hourglass;
};

// Expands ten group flags into nineteen named commands, so commands sharing a flag must agree. The
// three device menu items share one flag, as do the three tools, the six file commands and the two
// read/write buttons.
std::map<std::string, bool> Commands(bool connectButton, bool readWrite, bool mnConnect, bool mnDisconnect,
                                     bool deviceMenu, bool tools, bool fileCommands, bool mnSave, bool btSave,
                                     bool saveAs) {
  return {{"bt_Connect", connectButton},
          {"bt_Read", readWrite},
          {"bt_Write", readWrite},
          {"mn_Connect", mnConnect},
          {"mn_Disconnect", mnDisconnect},
          {"mn_Read", deviceMenu},
          {"mn_Write", deviceMenu},
          {"mn_DateTime", deviceMenu},
          {"mn_Log", tools},
          {"mn_UploadProgram", tools},
          {"mn_ResetSettings", tools},
          {"mn_New", fileCommands},
          {"mn_Open", fileCommands},
          {"mn_Exit", fileCommands},
          {"bt_New", fileCommands},
          {"bt_Open", fileCommands},
          {"mn_Save", mnSave},
          {"bt_Save", btSave},
          {"mn_SaveAs", saveAs}};
}

// Looks the name up as a QToolButton first and only then as a QAction. A name matching neither
// records a failure and is reported as disabled instead of being dereferenced.
bool IsEnabled(Tfrm_main& window, const std::string& name) {
  const QString objectName = QString::fromStdString(name);
  if (auto* button = window.findChild<QToolButton*>(objectName)) return button->isEnabled();
  auto* action = window.findChild<QAction*>(objectName);
  EXPECT_NE(action, nullptr) << name;
  return action && action->isEnabled();
}

TEST(ShellStateTable, EnablesExactlyTheCommandsOfEachState) {
  // An untitled database: "Сохранить" stays off even when modified (the tool-bar button saves as).
  const std::vector<Expected> table = {
      //                                        btConn rdwr   mnConn mnDisc devMenu tools  file   mnSave btSave saveAs
      {ShellState::Clean, false, Commands(true, false, true, false, false, true, true, false, false, true), false, true,
       false},
      {ShellState::Clean, true, Commands(true, true, false, true, true, false, true, false, false, true), true, true,
       false},
      {ShellState::Modified, false, Commands(true, false, true, false, false, true, true, false, true, true), false,
       true, false},
      {ShellState::Modified, true, Commands(true, true, false, true, true, false, true, false, true, true), true, true,
       false},
      {ShellState::NoDatabase, false, Commands(true, false, true, false, false, true, true, false, false, false), false,
       false, false},
      {ShellState::NoDatabase, true, Commands(true, false, false, true, false, false, true, false, false, false), true,
       false, false},
      {ShellState::Busy, false, Commands(false, false, false, false, false, false, false, false, false, false), false,
       false, true},
      {ShellState::Busy, true, Commands(false, false, false, false, false, false, false, false, false, false), true,
       false, true},
  };
  // One window serves all eight rows, so each row also checks that SetShellState overwrites what
  // the previous row set; the Busy rows come last and leave the wait cursor pushed.
  Tfrm_main window;
  // The mn_Save column is false in every row only because the database is untitled, so the whole
  // table stops if this precondition fails.
  ASSERT_TRUE(window.Untitled());
  for (const Expected& row : table) {
    SCOPED_TRACE(::testing::Message() << "state " << int(row.state) << " connected " << row.connected);
    window.SetShellState(row.state, row.connected);
    for (const auto& [name, enabled] : row.enabled) EXPECT_EQ(IsEnabled(window, name), enabled) << name;
    EXPECT_EQ(window.bt_Connect->isChecked(), row.connectDown);
    EXPECT_EQ(window.pnl_meedle->isVisibleTo(&window), row.middleVisible);
    // The tree is expected to be enabled exactly when the middle panel is visible, so a hidden
    // tree can never take input.
    EXPECT_EQ(window.kt_treeview->isEnabled(), row.middleVisible);
    EXPECT_EQ(window.Image1->isVisibleTo(&window), !row.middleVisible);
    const QCursor* cursor = QApplication::overrideCursor();
    // No override cursor at all counts as no hourglass, so non-busy rows pass whether or not a
    // cursor was ever pushed.
    EXPECT_EQ(cursor && cursor->shape() == Qt::WaitCursor, row.hourglass);
    EXPECT_EQ(window.State(), row.state);
    EXPECT_EQ(window.Connected(), row.connected);
  }
  // Returning to a non-busy state after the Busy rows must empty the override cursor stack
  // entirely, not merely change its shape, since QApplication is shared by every test in the
  // process.
  window.SetShellState(ShellState::Clean, false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The hint follows only the connected flag: Busy while connected keeps the disconnect text, and
// NoDatabase while disconnected shows the connect text.
TEST(ShellStateTable, ConnectButtonHintFollowsTheConnection) {
  Tfrm_main window;
  window.SetShellState(ShellState::Clean, true);
  EXPECT_EQ(window.bt_Connect->toolTip(), QStringLiteral("Отключиться от устройства"));
  window.SetShellState(ShellState::Busy, true);
  EXPECT_EQ(window.bt_Connect->toolTip(), QStringLiteral("Отключиться от устройства"));
  window.SetShellState(ShellState::NoDatabase, false);
  EXPECT_EQ(window.bt_Connect->toolTip(), QStringLiteral("Подключиться к устройству"));
}

// Disconnected shows the not-connected label and hides the device labels; connected hides it and
// shows the six name/value labels for type, software version and free space.
TEST(ShellStateTable, DevicePanelFollowsTheConnection) {
  Tfrm_main window;
  window.SetShellState(ShellState::Clean, false);
  EXPECT_TRUE(window.lbl_nDisc->isVisibleTo(&window));
  EXPECT_FALSE(window.lbl_nType->isVisibleTo(&window));
  EXPECT_EQ(window.lbl_nDisc->text(), QStringLiteral("Устройство не подключено"));
  window.SetShellState(ShellState::Clean, true);
  EXPECT_FALSE(window.lbl_nDisc->isVisibleTo(&window));
  for (QLabel* label : {window.lbl_nType, window.lbl_vType, window.lbl_nSoftVer, window.lbl_vSoftVer,
                        window.lbl_nFreeSpace, window.lbl_vFreeSpace}) {
    EXPECT_TRUE(label->isVisibleTo(&window)) << label->objectName().toStdString();
  }
}

// The minimum size is the client area plus the menu bar's height, while the maximum must exceed
// four times the client area in each direction, so the window can both keep and outgrow its
// classic size.
TEST(MainWindowLayout, ResizableFromItsClassicSizeWithThreeStatusPanelsAndHints) {
  Tfrm_main window;
  window.SetShellState(ShellState::Clean, false);
  window.show();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillon"));
  EXPECT_GE(window.minimumWidth(), Tfrm_main::kClientWidth);
  EXPECT_GE(window.minimumHeight(), window.menuBar()->height() + Tfrm_main::kClientHeight);
  EXPECT_GT(window.maximumWidth(), 4 * Tfrm_main::kClientWidth);
  EXPECT_GT(window.maximumHeight(), 4 * Tfrm_main::kClientHeight);
  // The classic widths at the least; the device type is never cut.
  EXPECT_GE(window.stHint->width(), 590);
  EXPECT_GE(window.stPort->width(), 50);
  EXPECT_GE(window.stDeviceType->width(), 100);
  // Besides the fixed minimum, the device type panel must be at least its own size hint wide, so
  // its text is never elided.
  EXPECT_GE(window.stDeviceType->width(), window.stDeviceType->sizeHint().width());
  EXPECT_EQ(window.stDeviceType->text(), QStringLiteral("RM723USB/726USB"));
  EXPECT_EQ(window.stPort->text(), QStringLiteral("USB"));

  // A hint reaches the first panel and leaves the other two alone.
  QStatusTipEvent tip(window.mn_SaveAs->statusTip());
  // Sending a QStatusTipEvent directly mimics hovering over the menu item; the window must put the
  // text into stHint only, leaving stPort's text as it was.
  QApplication::sendEvent(&window, &tip);
  EXPECT_EQ(window.stHint->text(), QStringLiteral("Сохранить под другим именем"));
  EXPECT_EQ(window.stPort->text(), QStringLiteral("USB"));

  struct Hint {
    QToolButton* button;
    const char* text;
  };
  for (const Hint& hint :
       {Hint{window.bt_New, "Создать базу настроек"}, Hint{window.bt_Open, "Открыть базу настроек"},
        Hint{window.bt_Save, "Сохранить базу настроек"}, Hint{window.bt_Read, "Чтение настроек из устройства"},
        Hint{window.bt_Write, "Запись настроек в устройство"}}) {
    EXPECT_EQ(hint.button->toolTip(), QString::fromUtf8(hint.text));
    EXPECT_GE(hint.button->width(), 25);
    EXPECT_GE(hint.button->height(), 22);
    // Each button must be at least as wide as its size hint, so its content is not squeezed below
    // what it asks for.
    EXPECT_GE(hint.button->width(), hint.button->sizeHint().width());
  }
}

// Collects every menu-bar title followed by its items, with a dash for each separator. The joined
// string is then compared, so captions, separators and their order are all checked at once.
TEST(MainWindowLayout, MenuHoldsEveryItemInOrder) {
  Tfrm_main window;
  QStringList captions;
  for (QAction* menu : window.menuBar()->actions()) {
    captions << menu->text();
    for (QAction* item : menu->menu()->actions())
      captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
  }
  EXPECT_EQ(captions.join(QLatin1Char('|')),
            QStringLiteral("Файл|Создать...|Открыть...|Сохранить|Сохранить как ...|-|Последние файлы|-|Выход|"
                           "Связь|Подключиться|Отключиться|-|Чтение...|Запись...|-|Время и дата...|"
                           "Инструменты|Диагностика|Сброс настроек|Обновление прошивки|-|"
                           "Проверить конфигурацию|Схема вызова|"
                           "Справка|О программе..."));
}

// Requests tree widths from small to large, including ones that would squeeze either pane. The
// splitter must clamp each request so the editor keeps kMinimumEditorWidth and the tree keeps its
// own minimum.
TEST(MainWindowLayout, SplitterKeepsTheEditorAtLeast579Wide) {
  Tfrm_main window;
  window.SetShellState(ShellState::Clean, false);
  window.show();
  // Waiting for exposure makes the widths read back come from a laid-out window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (int wanted : {300, 400, 600, 100}) {
    window.Splitter1->setSizes({wanted, Tfrm_main::kClientWidth - wanted});
    EXPECT_GE(window.pnl_editor->width(), Tfrm_main::kMinimumEditorWidth) << wanted;
    EXPECT_GE(window.pnl_tree->width(), 218) << wanted;
  }
}

}  // namespace
}  // namespace quillon
