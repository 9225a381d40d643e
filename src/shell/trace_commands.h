#pragma once
// The traffic trace in the desktop program: the tools menu's setting "Записывать журнал обмена" (kept
// per user), which records every connection into the per-user data folder (the newest ten kept), and
// "Сохранить журнал обмена…", which copies the newest trace where the user chooses, for support.

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>

#include "devicelink/trace_files.h"

class QAction;

namespace quillon {

class DeviceWindows;
class Tfrm_main;

inline constexpr char kTraceTrafficKey[] = "TraceTraffic";

// The folder of the desktop program's traces, beside the backups; empty when the user has no home.
std::filesystem::path TraceFolder();

class TraceCommands : public QObject {
 public:
  TraceCommands(Tfrm_main& main, DeviceWindows& devices);
  ~TraceCommands() override;

  QAction* mn_TraceTraffic;  // checkable: the setting
  QAction* mn_SaveTrace;

  // Where to save the trace, starting from preset; empty when the user cancelled. The dialog asks before
  // replacing a file. Tests answer here.
  std::function<QString(const QString& preset)> chooseFile;

  void SaveTrace();

 private:
  void Apply(bool on);

  Tfrm_main& main_;
  DeviceWindows& devices_;
  TraceFolderSink sink_;
};

}  // namespace quillon
