#pragma once
// Tfrm_main: the program's only top-level window. A tool bar and a menu, the database tree with the
// device panel under it, the editor page of the selected table, and a status bar. SetShellState is the
// one place that decides which commands can be used.

#include <QMainWindow>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "model/device_configuration.h"
#include "model/tree_observer.h"
#include "shell/desktop_memory.h"
#include "shell/pictures.h"
#include "shell/shell_environment.h"
#include "shell/shell_state.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;

namespace quillon {

class Database;
class DatabaseTreeView;
class DiskCalls;
class DeviceWindows;
class EditorPageSet;
class FileDialogs;
class KT_TABLE;
class Tfrm_read;
class UserPrompt;
struct DialogBoxes;
struct LoadReport;
struct TransferEntry;

// Refused in Save As and New: the working folder does not keep what is saved in it.
inline constexpr char kWorkingFolderRefused[] =
    "Эта папка — рабочая папка программы: она очищается при каждом запуске, и сохранённая в ней база "
    "настроек будет потеряна. Выберите другую папку.";

// Whole minutes of recorded speech that the device's free voice memory (decimal bytes) holds; 0 for a
// text that is not a number.
long long FreeSpaceMinutes(const std::string& freeSpaceBytes);

class Tfrm_main : public QMainWindow, public TreeObserver {
  Q_OBJECT

 public:
  // Prepares the working folder, reads "ComPort" and creates the editor pages. The database is opened
  // when the window is first shown (or by OpenStartupDatabase).
  explicit Tfrm_main(ShellEnvironment environment = {}, QWidget* parent = nullptr);
  ~Tfrm_main() override;

  // Stores both values and applies them to every command, the tree, the cursor and the status bar.
  void SetShellState(ShellState state, bool connected);
  ShellState State() const { return state_; }
  bool Connected() const { return connected_; }
  bool Untitled() const { return untitled_; }
  int ComPort() const { return comPort_; }
  void SetComPort(int port) { comPort_ = port; }

  // Takes the configuration the user's settings name and opens the command line's settings file, or
  // else a fresh untitled database of that configuration. Runs once, when the window is first shown; later calls do
  // nothing.
  void OpenStartupDatabase();

  // The database on show (nothing before start-up), its file and its voice-file folder.
  Database* CurrentDatabase() const { return database_.get(); }
  std::filesystem::path CurrentFile() const;
  std::filesystem::path MessagesFolder() const;
  const std::filesystem::path& TempFolder() const { return tempFolder_; }
  // What the window remembers between runs (folders, recent files, its own placement).
  DesktopMemory& Memory() { return memory_; }
  // The configuration of the database on show; before there is one, the one the user's settings name.
  const DeviceConfiguration& Configuration() const;

  // The tree: the root node for the database (text, state images), built under it, the root expanded
  // and selected (which shows its page).
  void ShowDatabase();
  // Empties the tree; the page of the selected table is left first.
  void ClearTree();
  // Rebuilds the nodes after tables appeared or disappeared, keeping the selection and the expanded
  // nodes where their tables are still shown.
  void RefreshTree();
  // Selects the table's node (expanding its ancestors), which shows its page.
  void SelectTable(KT_TABLE& table);
  QTreeWidgetItem* ItemOf(const KT_TABLE& table) const;
  static KT_TABLE* TableOf(const QTreeWidgetItem* item);

  // TreeObserver.
  void StateImageChanged(KT_TABLE& table) override;
  void CaptionChanged(KT_TABLE& table) override;
  void RootModified(KT_TABLE& root) override;

  // Where the window and its database show messages and ask (nothing lent: nowhere, every question
  // answered Cancel). The program lends its dialog boxes, tests a scripted prompt; it must outlive its use.
  void SetPrompt(UserPrompt* prompt);
  UserPrompt& Prompt() const;

  // The shared dialog boxes (the About box is shown from here).
  void AttachDialogs(DialogBoxes* dialogs) { dialogs_ = dialogs; }
  DialogBoxes* AttachedDialogs() const { return dialogs_; }
  // The port and the device windows; without them the device commands do nothing.
  void AttachDeviceWindows(DeviceWindows* devices);

  // Appends the marked or modified leaves below node, in tree order, with their descriptions.
  void fillMarkList(QTreeWidgetItem* node, std::vector<TransferEntry>& list) const;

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
  QMenu* mn_Recent;  // the last settings files, newest first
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
  // Opens one of the recent files (after the save query); a file that is gone is taken off the list.
  void OpenRecentFile(const std::filesystem::path& file);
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
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildToolBar();
  void BuildMenu();
  void BuildClientArea();
  void BuildStatusBar();
  void ConnectButtonClicked();
  void SaveButtonClicked();
  void ApplyBusyCursor(bool busy);
  FileDialogs& Dialogs();
  DiskCalls& Disk();
  // One box with what the file just opened holds that its user should know of, when there is any.
  void ShowLoadNotices(const std::filesystem::path& path, const LoadReport& report);
  // The save query of New, Open and closing; false when the user cancelled.
  bool SaveQueryAllowsToGoOn();
  bool SaveDatabaseAs(const std::filesystem::path& path);
  // Where the settings-file dialogs start: the folder last used, else the user's documents.
  std::filesystem::path SettingsStartFolder() const;
  // The save dialog, asked again while the user picks a place inside the working folder.
  std::optional<std::filesystem::path> AskFileToSave(const std::filesystem::path& preset);
  void OpenFile(const std::filesystem::path& file);
  void RememberSettingsFile(const std::filesystem::path& file);
  void UpdateRecentFilesMenu();
  void AddTreeItems(KT_TABLE& table, QTreeWidgetItem* item);
  QTreeWidgetItem* MakeTreeItem(KT_TABLE& table, QTreeWidgetItem* parent);
  static void SetItemCaption(QTreeWidgetItem& item, const KT_TABLE& table);
  void CurrentItemChanged(QTreeWidgetItem* current);
  void StartUntitled();
  void PrepareDeviceWindows();
  void TransferMarkedTables(bool read);
  void RunDeviceTool(int (Tfrm_read::*show)());

  ShellState state_ = ShellState::NoDatabase;
  bool connected_ = false;
  bool untitled_ = true;
  int comPort_ = 1;
  const DeviceConfiguration* storedConfiguration_ = &DefaultConfiguration();
  bool busyCursorShown_ = false;
  DialogBoxes* dialogs_ = nullptr;
  DeviceWindows* devices_ = nullptr;
  UserPrompt* prompt_ = nullptr;
  // A line lost while connected: shown here when no device window is up (a job that waits on the
  // device shows it itself), and the window goes to the disconnected state.
  void OnLineLost();
  void FollowLostLine();
  ShellEnvironment environment_;
  std::unique_ptr<FileDialogs> ownFileDialogs_;
  DesktopMemory memory_;
  std::filesystem::path tempFolder_;
  std::unique_ptr<EditorPageSet> editorPages_;
  std::unique_ptr<Database> database_;
  std::unordered_map<const KT_TABLE*, QTreeWidgetItem*> items_;
  pictures::StateIcons stateIcons_;
  KT_TABLE* shownTable_ = nullptr;  // the table whose page is on show
  bool startupDone_ = false;
};

}  // namespace quillon
