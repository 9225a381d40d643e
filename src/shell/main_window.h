#pragma once
// Tfrm_main: the program's only top-level window. A tool bar and a menu, the database tree with the
// device panel under it, the editor page of the selected table, and a status bar. SetShellState is the
// one place that decides which commands can be used.

#include <QMainWindow>
#include <QPointer>

#include "shell/shell_state.h"

class QAction;
class QGroupBox;
class QLabel;
class QSplitter;
class QToolBar;
class QToolButton;

namespace quillon {

class DatabaseTreeView;
struct DialogBoxes;

class Tfrm_main : public QMainWindow {
  Q_OBJECT

 public:
  explicit Tfrm_main(QWidget* parent = nullptr);
  ~Tfrm_main() override;

  // Stores both values and applies them to every command, the tree, the cursor and the status bar.
  void SetShellState(ShellState state, bool connected);
  ShellState State() const { return state_; }
  bool Connected() const { return connected_; }
  bool Untitled() const { return untitled_; }
  int ComPort() const { return comPort_; }
  void SetComPort(int port) { comPort_ = port; }

  // The shared dialog boxes (the About box is shown from here).
  void AttachDialogs(DialogBoxes* dialogs) { dialogs_ = dialogs; }

  // Shows the device type, firmware and free memory of the connected device, or that none is connected.
  void UpdateDevicePanel();

  // Tool bar.
  QToolBar* ToolBar1;
  QToolButton* bt_New;
  QToolButton* bt_Open;
  QToolButton* bt_Save;
  QToolButton* bt_Connect;
  QToolButton* bt_Read;
  QToolButton* bt_Write;
  // Menu.
  QAction* mn_New;
  QAction* mn_Open;
  QAction* mn_Save;
  QAction* mn_SaveAs;
  QAction* mn_Exit;
  QAction* mn_Connect;
  QAction* mn_Disconnect;
  QAction* mn_Read;
  QAction* mn_Write;
  QAction* mn_DateTime;
  QAction* mn_Log;
  QAction* mn_ResetSettings;
  QAction* mn_UploadProgram;
  QAction* mnAbout;
  // Client area.
  QLabel* Image1;
  QWidget* pnl_meedle;
  QWidget* pnl_tree;
  DatabaseTreeView* kt_treeview;
  QGroupBox* GroupBox1;
  QLabel* lbl_nType;
  QLabel* lbl_vType;
  QLabel* lbl_nSoftVer;
  QLabel* lbl_vSoftVer;
  QLabel* lbl_nFreeSpace;
  QLabel* lbl_vFreeSpace;
  QLabel* lbl_nDisc;
  QSplitter* Splitter1;
  QWidget* pnl_editor;
  // Status bar panels: hints, port, device type.
  QLabel* stHint;
  QLabel* stPort;
  QLabel* stDeviceType;

  // The width the editor area never goes below.
  static constexpr int kMinimumEditorWidth = 579;
  static constexpr int kClientWidth = 800;
  static constexpr int kClientHeight = 562;

 public slots:
  // File commands.
  void New();
  void Open();
  void Save();
  void SaveAs();
  void Exit();
  // Device commands.
  void Connect();
  void Disconnect();
  void Read();
  void Write();
  void DateTime();
  void Log();
  void ResetSettings();
  void UploadProgram();
  void About();

 protected:
  bool event(QEvent* event) override;

 private:
  void BuildToolBar();
  void BuildMenu();
  void BuildClientArea();
  void BuildStatusBar();
  void ConnectButtonClicked();
  void SaveButtonClicked();
  void ApplyBusyCursor(bool busy);
  QString ConfigurationName() const;
  bool ConfigurationIsUsb() const;

  ShellState state_ = ShellState::NoDatabase;
  bool connected_ = false;
  bool untitled_ = true;
  int comPort_ = 1;
  bool busyCursorShown_ = false;
  DialogBoxes* dialogs_ = nullptr;
};

}  // namespace quillon
