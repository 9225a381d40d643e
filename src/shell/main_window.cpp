/*
 * Builds the main window and runs its start-up. The constructor sets the font, builds the tool
 * bar, menu, client area and status bar, fixes the least size, restores the remembered geometry
 * and wires the tree and focus signals. The database is opened only after the first show, through
 * a zero-delay timer and only once. It loads the first non-option argument, or else starts an
 * untitled database in the working folder. Closing runs the save query, disconnects and stores the
 * geometry and splitter state.
 */
#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <algorithm>

#include "model/device_configuration.h"
#include "model/folders.h"
#include "platform/settings_store.h"
#include "schema/database.h"
#include "schema/settings_file.h"
#include "shell/about_dialog.h"
#include "shell/database_tree_view.h"
#include "shell/dialog_boxes.h"
#include "shell/editor_page_set.h"
#include "shell/file_dialogs.h"
#include "shell/pictures.h"
#include "shell/quillon_application.h"
#include "shell/working_folder.h"

namespace quillon {

namespace fs = std::filesystem;

// The desktop point size that the 8-point window font is scaled against.
constexpr double kUsualDesktopPoints = 9;

Tfrm_main::Tfrm_main(ShellEnvironment environment, QWidget* parent)
    : QMainWindow(parent), environment_(std::move(environment)) {
  setObjectName(QStringLiteral("frm_main"));
  setWindowTitle(QStringLiteral("Quillon"));
  setWindowIcon(pictures::ApplicationIcon());
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
  // 8 points beside the desktop's usual 9; a user who chose a larger desktop font gets a larger one here.
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  const QFont desktop = QApplication::font();
  if (desktop.pointSizeF() > kUsualDesktopPoints) {
    QFont larger = font();
    // For example, a 12-point desktop font gives 8 × 12 / 9 ≈ 10.7 points.
    larger.setPointSizeF(8 * desktop.pointSizeF() / kUsualDesktopPoints);
    setFont(larger);
  }

  BuildToolBar();
  BuildMenu();
  BuildClientArea();
  BuildStatusBar();
  // The classic client area of 800 x 562 below the menu is the least the window is made (more when the
  // font needs it); it can grow and be maximised, and the editor area grows with it.
  // The editor area and its tree are hidden until a database is shown; they count all the same.
  QSize least(std::max({kClientWidth, pnl_meedle->minimumSizeHint().width(), statusBar()->minimumSizeHint().width()}),
              menuBar()->sizeHint().height() + kClientHeight);
  // expandedTo lets the layout's own minimum win when it is larger than the classic client area.
  setMinimumSize(least.expandedTo(minimumSizeHint()));
  resize(minimumSize());
  // Geometry and splitter state are restored only when something was stored; otherwise the least
  // size stays.
  if (const QByteArray geometry = memory_.WindowGeometry(); !geometry.isEmpty()) restoreGeometry(geometry);
  if (const QByteArray splitter = memory_.SplitterState(); !splitter.isEmpty()) Splitter1->restoreState(splitter);

  connect(kt_treeview, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { CurrentItemChanged(current); });
  connect(kt_treeview, &DatabaseTreeView::markRequested, this, [this](QTreeWidgetItem* item) {
    // Nodes that map to no table ignore the mark request.
    if (KT_TABLE* table = TableOf(item)) table->ToggleMark();
  });

  // A field's hint also shows in the status bar while the field has the focus.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Focus moving into other windows leaves the hint as it is.
    if (!now || !isAncestorOf(now)) return;
    // The status tip is preferred over the tooltip; when both are empty, the previous hint stays.
    const QString hint = now->statusTip().isEmpty() ? now->toolTip() : now->statusTip();
    if (!hint.isEmpty()) stHint->setText(hint);
  });

  // Without a temporary root, tempFolder_ stays empty and the untitled file becomes the relative
  // path noname.qcf.
  if (!environment_.temporaryRoot.empty()) tempFolder_ = PrepareWorkingFolder(environment_.temporaryRoot);
  comPort_ = SettingsStore().ReadIntOrStore(QString::fromLatin1(kComPortKey), kDefaultComPort);
  SetShellState(ShellState::NoDatabase, false);
  UpdateRecentFilesMenu();
  editorPages_ = CreateEditorPages(*this);
}

Tfrm_main::~Tfrm_main() {
  // The tree is cleared while the database and the pages still exist, and the busy cursor is taken
  // back.
  ClearTree();
  ApplyBusyCursor(false);
}

FileDialogs& Tfrm_main::Dialogs() {
  // Dialogs lent by the environment take precedence; otherwise the window's own Qt dialogs are
  // created on first use and kept.
  if (environment_.fileDialogs) return *environment_.fileDialogs;
  if (!ownFileDialogs_) ownFileDialogs_ = std::make_unique<QtFileDialogs>(environment_.dialogFolder);
  return *ownFileDialogs_;
}

fs::path Tfrm_main::CurrentFile() const {
  return database_ ? database_->currentFile : fs::path();
}

fs::path Tfrm_main::MessagesFolder() const {
  return database_ ? database_->messagesFolder : fs::path();
}

void Tfrm_main::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // After the window is on the screen, so that a message about the command-line file has an owner.
  if (!startupDone_) QTimer::singleShot(0, this, &Tfrm_main::OpenStartupDatabase);
}

void Tfrm_main::OpenStartupDatabase() {
  // Guards against a second call, from the timer or from outside.
  if (startupDone_) return;
  startupDone_ = true;
  const int firstId = DeviceConfigurations().front().ConfigID;
  const int storedId = SettingsStore().ReadIntOrStore(QString::fromLatin1(kConfigIdKey), firstId);
  const DeviceConfiguration* stored = FindConfiguration(storedId);
  // A stored ID that matches no configuration falls back to the default configuration.
  storedConfiguration_ = stored ? stored : &DefaultConfiguration();

  untitled_ = true;
  ClearTree();
  LoadReport report;
  // The file is the first argument not starting with "--". For example, {"--x", "a.qcf"} picks
  // "a.qcf".
  const auto file = std::find_if(environment_.arguments.begin(), environment_.arguments.end(),
                                 [](const std::string& argument) { return !argument.starts_with("--"); });
  if (file != environment_.arguments.end()) {
    // A relative argument is taken from the environment's current directory; an absolute one
    // replaces that directory.
    const fs::path path = fs::absolute(environment_.currentDirectory / fs::path(*file)).lexically_normal();
    try {
      // untitled_ stays true when the open fails or throws, so an untitled database is started
      // instead.
      untitled_ =
          !OpenDatabaseFile(database_, path, Prompt(), &report, RefusedValues::StopLoading, editorPages_->Views());
      if (!untitled_) RememberSettingsFile(path);
    } catch (const std::exception& error) {
      Prompt().ShowError(error.what());
    }
  }
  if (untitled_) StartUntitled();
  ShowDatabase();
  SetShellState(ShellState::Clean, connected_);
  // Load notices are shown only for a file that actually loaded.
  if (!untitled_) ShowLoadNotices(database_->currentFile, report);
}

void Tfrm_main::SetPrompt(UserPrompt* prompt) {
  prompt_ = prompt;
  if (database_) database_->SetPrompt(prompt);
}

UserPrompt& Tfrm_main::Prompt() const {
  // With no prompt lent, NoPrompt answers instead.
  return prompt_ ? *prompt_ : NoPrompt();
}

const DeviceConfiguration& Tfrm_main::Configuration() const {
  // Before any database exists, the configuration named by the settings applies.
  return database_ ? database_->configuration : *storedConfiguration_;
}

void Tfrm_main::StartUntitled() {
  const fs::path file = tempFolder_ / "noname.qcf";
  database_ = AssembleDatabase(file, Configuration(), editorPages_->Views());
  database_->SetPrompt(prompt_);
  database_->messagesFolder = MessagesFolderOf(file);
  std::error_code error;
  // An existing voice folder is emptied so the untitled database starts with no files; otherwise
  // the folder is created. Errors from either go into error instead of being thrown.
  if (fs::is_directory(database_->messagesFolder, error)) {
    EmptyFolder(database_->messagesFolder);
  } else {
    fs::create_directory(database_->messagesFolder, error);
  }
}

bool Tfrm_main::event(QEvent* event) {
  // Hints go to the first status panel; the other two panels stay as they are.
  if (event->type() == QEvent::StatusTip) {
    stHint->setText(static_cast<QStatusTipEvent*>(event)->tip());
    // The tip is consumed here so that the base class does not show it as a temporary status-bar
    // message.
    return true;
  }
  return QMainWindow::event(event);
}

void Tfrm_main::closeEvent(QCloseEvent* event) {
  // A cancelled save query keeps the window open.
  if (!SaveQueryAllowsToGoOn()) {
    event->ignore();
    return;
  }
  if (connected_) Disconnect();
  // Geometry is stored only on a close that goes ahead.
  memory_.RememberWindowGeometry(saveGeometry());
  memory_.RememberSplitterState(Splitter1->saveState());
  event->accept();
}

void Tfrm_main::ConnectButtonClicked() {
  if (connected_) {
    Disconnect();
  } else {
    Connect();
  }
}

void Tfrm_main::SaveButtonClicked() {
  // An untitled database has no file yet, so Save As asks where to put it.
  if (untitled_) {
    SaveAs();
  } else {
    Save();
  }
}

void Tfrm_main::About() {
  // With no dialogs attached, About does nothing.
  if (dialogs_) dialogs_->frm_about->exec();
}

}  // namespace quillon
