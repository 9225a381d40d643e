/*
 * Builds the tools-menu commands for the traffic trace on the main window: a checkable action that
 * attaches or detaches a folder sink on the device windows' line trace, and an action that copies
 * the newest trace file to a place the user picks. The constructor creates the sink from
 * TraceFolder(), disables both actions when that folder is empty, restores the per-user setting
 * and applies it before wiring signals. Toggling the action saves the setting and calls Apply. The
 * destructor detaches the sink because the port lives longer than these commands.
 */
#include "shell/trace_commands.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>

#include "backup/backup_names.h"
#include "devicelink/tracing_serial_port.h"
#include "model/user_prompt.h"
#include "shell/device_windows.h"
#include "shell/main_window.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

QSettings UserSettings() {
  return QSettings(QStringLiteral("ORMA"), QStringLiteral("Quillon"));
}

// Finds the top-level menu by its exact title so that several command sets share one menu; a menu
// is added only when none matches, so a different title would make a second menu.
QMenu* ToolsMenu(QMainWindow& window) {
  const QString title = QStringLiteral("Инструменты");
  for (QAction* action : window.menuBar()->actions()) {
    if (action->menu() && action->text() == title) return action->menu();
  }
  return window.menuBar()->addMenu(title);
}

// Both conversions go through UTF-32, so non-ASCII file names pass between Qt and the filesystem
// library without a narrow-string step.
QString FromPath(const fs::path& path) {
  return QString::fromStdU32String(path.u32string());
}

fs::path ToPath(const QString& text) {
  return fs::path(text.toStdU32String());
}

}  // namespace

// The traces folder is a sibling of the backups folder, e.g. a backup folder ending in
// ".../backups" gives ".../traces"; an empty backup folder gives an empty path, which disables the
// commands below.
fs::path TraceFolder() {
  const fs::path backups = BackupFolder();
  return backups.empty() ? fs::path() : backups.parent_path() / "traces";
}

TraceCommands::TraceCommands(Tfrm_main& main, DeviceWindows& devices)
    : QObject(&main), main_(main), devices_(devices), sink_(TraceFolder()) {
  mn_TraceTraffic = new QAction(QStringLiteral("Записывать журнал обмена"), this);
  mn_TraceTraffic->setObjectName(QStringLiteral("mn_TraceTraffic"));
  mn_TraceTraffic->setStatusTip(
      QStringLiteral("Записывать обмен с устройством при каждом подключении (хранятся 10 последних журналов)"));
  mn_TraceTraffic->setCheckable(true);
  mn_SaveTrace = new QAction(QStringLiteral("Сохранить журнал обмена…"), this);
  mn_SaveTrace->setObjectName(QStringLiteral("mn_SaveTrace"));
  mn_SaveTrace->setStatusTip(QStringLiteral("Сохранить последний журнал обмена, например для службы поддержки"));
  const bool known = !sink_.Folder().empty();
  mn_TraceTraffic->setEnabled(known);
  mn_SaveTrace->setEnabled(known);

  QMenu* tools = ToolsMenu(main);
  tools->addSeparator();
  tools->addAction(mn_TraceTraffic);
  tools->addAction(mn_SaveTrace);

  // The stored setting is read only when the folder is known; otherwise the trace stays off
  // whatever was saved, and a missing key counts as off.
  const bool on = known && UserSettings().value(QLatin1String(kTraceTrafficKey), false).toBool();
  // setChecked runs before the toggled connection below, so restoring the state neither writes the
  // setting back nor applies it twice; Apply is called directly instead.
  mn_TraceTraffic->setChecked(on);
  Apply(on);
  connect(mn_TraceTraffic, &QAction::toggled, this, [this](bool checked) {
    UserSettings().setValue(QLatin1String(kTraceTrafficKey), checked);
    Apply(checked);
  });
  connect(mn_SaveTrace, &QAction::triggered, this, &TraceCommands::SaveTrace);
  // Default chooser is the Qt save dialog over the main window; replacing chooseFile skips it.
  chooseFile = [this](const QString& preset) {
    return QFileDialog::getSaveFileName(&main_, QStringLiteral("Сохранить журнал обмена"), preset,
                                        QStringLiteral("Журнал обмена (*.txt);;Все файлы (*)"));
  };
}

// The port outlives these commands: it must not keep writing into the sink.
TraceCommands::~TraceCommands() {
  devices_.LineTrace().SetSink(nullptr);
}

void TraceCommands::Apply(bool on) {
  // A null sink stops the recording; turning the setting off does not delete earlier traces.
  devices_.LineTrace().SetSink(on ? &sink_ : nullptr);
}

void TraceCommands::SaveTrace() {
  // No trace file yet: the user is told how to make one and nothing is copied.
  const std::optional<fs::path> newest = NewestTrace(sink_.Folder());
  if (!newest) {
    main_.Prompt().ShowMessage(
        "Журнал обмена ещё не записан. Включите «Инструменты → Записывать журнал обмена» и подключитесь к "
        "устройству.");
    return;
  }
  // Proposes the newest trace's own file name inside the user's documents folder.
  const QString preset =
      QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(FromPath(newest->filename()));
  // An unset chooser counts as a cancel, and so does an empty answer.
  const QString chosen = chooseFile ? chooseFile(preset) : QString();
  if (chosen.isEmpty()) return;
  // The dialog has asked before a file is replaced.
  std::error_code error;
  // The error_code overload reports failure through error instead of throwing, so a failed copy
  // ends in the message below.
  fs::copy_file(*newest, ToPath(chosen), fs::copy_options::overwrite_existing, error);
  if (error) {
    main_.Prompt().ShowError("Не удалось сохранить журнал обмена " + chosen.toStdString() + ": " + error.message());
  }
}

}  // namespace quillon
