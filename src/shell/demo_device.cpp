/*
 * Runs the rm72x-sim simulator as a child process and talks to it through the adapter and control
 * paths in folder_. Start launches it with both paths, takes its first output line as the terminal
 * path and then sets the adapter-file variable for port discovery. Control sends one text command
 * over the Unix socket at the control path and returns the first line of the answer.
 * OnAdapterPoll, called on each adapter poll, asks the simulator for one power cycle per period in
 * which the adapter file exists, once polling has gone on for kReadInstructionMs; the destructor
 * asks it to quit before stronger means.
 */
#include "shell/demo_device.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <cstring>

#include "platform/usb_port_finder.h"

namespace quillon {
namespace {

// Bounds both the start of the process and the wait for its first line, so Start can take about
// twenty seconds.
constexpr int kStartMs = 10000;
constexpr int kReadInstructionMs = 1500;  // before the demo device switches itself off
// Kept as text because it is appended to the power-cycle command.
constexpr const char* kOffTimeMs = "1500";

}  // namespace

DemoDevice::DemoDevice() = default;

DemoDevice::~DemoDevice() {
  if (process_.state() == QProcess::NotRunning) return;
  Control(QStringLiteral("quit"));
  // Quit, then terminate, then kill, each given a bounded wait; at worst the destructor blocks
  // about five seconds.
  if (!process_.waitForFinished(2000)) {
    process_.terminate();
    if (!process_.waitForFinished(2000)) process_.kill();
    process_.waitForFinished(1000);
  }
}

QString DemoDevice::SimulatorProgram() {
  // A non-empty QUILLON_SIMULATOR comes first, then an executable beside the program, then the
  // search path; an empty result means none was found.
  if (const char* named = std::getenv("QUILLON_SIMULATOR"); named && *named) return QString::fromLocal8Bit(named);
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/rm72x-sim");
  if (QFileInfo(beside).isExecutable()) return beside;
  return QStandardPaths::findExecutable(QStringLiteral("rm72x-sim"));
}

QString DemoDevice::AdapterFile() const {
  return folder_.filePath(QStringLiteral("adapter"));
}

bool DemoDevice::Start(QString* error, const QStringList& extraArguments) {
  const QString program = SimulatorProgram();
  if (program.isEmpty()) {
    if (error) *error = QStringLiteral("rm72x-sim не найден рядом с программой");
    return false;
  }
  if (!folder_.isValid()) {
    if (error) *error = folder_.errorString();
    return false;
  }
  QStringList arguments = {QStringLiteral("--adapter"), AdapterFile(), QStringLiteral("--control"),
                           folder_.filePath(QStringLiteral("control"))};
  arguments += extraArguments;
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(program, arguments);
  if (!process_.waitForStarted(kStartMs)) {
    if (error) *error = process_.errorString();
    return false;
  }
  QElapsedTimer waited;
  waited.start();
  // Waits in 200 ms steps until a whole line is ready, kStartMs pass, or the process stops
  // running.
  while (!process_.canReadLine() && waited.elapsed() < kStartMs && process_.state() == QProcess::Running) {
    process_.waitForReadyRead(200);
  }
  // readLine gives nothing when no line came, so an early exit or a timeout ends in the error
  // below.
  portPath_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
  if (portPath_.isEmpty()) {
    if (error) *error = QStringLiteral("rm72x-sim не сообщил свой терминал");
    return false;
  }
  // Ask the adapter file once the simulator has published it; the discovery reads the variable.
  qputenv(kAdapterFileVariable, AdapterFile().toLocal8Bit());
  return true;
}

QString DemoDevice::Control(const QString& command) {
  const QByteArray path = QFile::encodeName(folder_.filePath(QStringLiteral("control")));
  sockaddr_un address{};
  // The path needs room for a terminating zero, which the zeroed address already holds; a longer
  // path gives an empty answer without connecting.
  if (static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path)) return {};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  QByteArray answer;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
    const QByteArray line = (command + QLatin1Char('\n')).toUtf8();
    // A short or failed write gives an empty answer.
    if (::write(fd, line.constData(), static_cast<std::size_t>(line.size())) == line.size()) {
      pollfd readable{fd, POLLIN, 0};
      char chunk[256];
      // Reads until a newline arrives, waiting up to two seconds each time; a timeout, end of
      // stream or read error ends the loop.
      while (!answer.contains('\n') && ::poll(&readable, 1, 2000) > 0) {
        const ssize_t got = ::read(fd, chunk, sizeof(chunk));
        if (got <= 0) break;
        answer.append(chunk, got);
      }
    }
  }
  ::close(fd);
  // With no newline, indexOf gives -1 and left returns the whole of what arrived.
  return QString::fromUtf8(answer.left(answer.indexOf('\n'))).trimmed();
}

void DemoDevice::OnAdapterPoll() {
  // Polls a second apart belong to different jobs: a job cancelled before its cycle leaves no trace.
  if (!lastPoll_.isValid() || lastPoll_.elapsed() > 1000) pollingFor_.invalidate();
  // Restarted on every poll, so the gap test above measures from the previous poll.
  lastPoll_.start();
  const bool present = QFileInfo::exists(AdapterFile());
  if (!present) {
    // A missing adapter file means the simulated device is switched off.
    sawOff_ = true;
    return;
  }
  if (sawOff_) {  // back on: the next job gets its own power cycle
    sawOff_ = cycleRequested_ = false;
    pollingFor_.invalidate();
    return;
  }
  // One power cycle per period in which the file is present.
  if (cycleRequested_) return;
  if (!pollingFor_.isValid()) pollingFor_.start();
  // Polls at 0, 500, 1000 and 1500 ms, each under a second apart, keep one timer, so the request
  // goes out at 1500 ms; a gap over a second starts the count again.
  if (pollingFor_.elapsed() < kReadInstructionMs) return;
  cycleRequested_ = true;
  Control(QStringLiteral("power-cycle ") + QLatin1String(kOffTimeMs));
}

}  // namespace quillon
