// (a) upload of a 256 KiB voice file through the simulator paced at 38400 baud, against the line's
//     bound of 3490.9 bytes/s (target at least 97 %);
// (b) CPU time spent during a 5-second wait for a silent device (target under 50 ms);
// (c) reading all tables from the paced simulator, against the time the bytes on the line alone need
//     (target within 10 %);
// (d) the verified mode's cost on a read and a write of all tables (about twice the line time for a
//     read, one more read for a write);
// (e) a read of all tables during which the device is switched off and its USB adapter vanishes: CPU
//     used from the loss to the end of the read (target under 0.1 s) and the time to end (under 2 s).
// (f) the traffic trace's cost: the same upload traced with every block in hex (the heaviest trace),
//     against the line's bound (target at least 97 %), with the CPU it added and the trace's size.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "child_process.h"
#include "counting_serial_port.h"
#include "devicelink/connection.h"
#include "devicelink/file_commands.h"
#include "devicelink/settings_drivers.h"
#include "devicelink/trace_files.h"
#include "devicelink/tracing_serial_port.h"
#include "platform/device_port_locator.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_serial_port.h"
#include "schema/database.h"
#include "sim_control.h"

namespace quillon {
namespace {

using bench::Clock;
using bench::kLineBytesPerSecond;
using bench::Seconds;

// Copies the file as it is: the benchmark measures the line, not the audio conversion.
class CopyConverter final : public VoiceConverter {
 public:
  ConversionResult WavToDevice(const std::string& from, const std::string& to) override { return Copy(from, to); }
  ConversionResult DeviceToWav(const std::string& from, const std::string& to) override { return Copy(from, to); }

 private:
  static ConversionResult Copy(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return {ConversionResult::Fault::Disk, error.message()};
    return {};
  }
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Bench {
  test::ChildProcess sim;
  bench::CountingSerialPort port;
  QtEventPump pump;
  FileTraceSink traceSink;
  std::unique_ptr<TracingSerialPort> tracing;
  ConsoleSession session{tracing ? static_cast<SerialPort&>(*tracing) : port, pump};
  std::unique_ptr<Database> db = AssembleDatabase("bench.qcf", DefaultConfiguration());

  // With a trace file, the session's line is traced into it, every block in hex.
  explicit Bench(const std::vector<std::string>& args, const std::filesystem::path& trace = {})
      : sim(RM72X_SIM_PATH, args), tracing(MakeTracing(trace)) {
    DevicePortLocator locator(DefaultConfiguration().ConfigID, 0, sim.FirstLine());
    if (!Connect(session, locator, "5827", *db->deviceInfo, nullptr)) std::fprintf(stderr, "no connection\n");
  }

  std::unique_ptr<TracingSerialPort> MakeTracing(const std::filesystem::path& trace) {
    std::string reason;
    if (trace.empty()) return nullptr;
    if (!traceSink.Create(trace, reason)) std::fprintf(stderr, "no trace file: %s\n", reason.c_str());
    return std::make_unique<TracingSerialPort>(port, &traceSink, TraceOptions{true, {}});
  }
};

struct UploadResult {
  double elapsed = 0;
  double percentOfLine = 0;
  double cpu = 0;
  bool ok = false;
};

UploadResult TimedUpload(const std::filesystem::path& temp, const std::filesystem::path& trace = {}) {
  Bench bench({"--line-rate", "38400"}, trace);
  CopyConverter converter;
  bench.session.converter = &converter;
  bench.session.tempFolder = (temp / "tmp").string();
  const std::string ktm = (temp / "voice.wav").string();
  std::ofstream(ktm, std::ios::binary) << std::string(256 * 1024, '\x5A');
  bench.session.timeoutMs = 5000;
  const double cpuBefore = CpuSeconds();
  const Clock::time_point start = Clock::now();
  const TransferResult code = CmdUl(bench.session, "701", ktm);
  UploadResult result;
  result.elapsed = Seconds(start);
  result.cpu = CpuSeconds() - cpuBefore;
  result.percentOfLine = 100.0 * 256.0 * 1024 / result.elapsed / kLineBytesPerSecond;
  result.ok = code == trOk;
  return result;
}

void Upload(const std::filesystem::path& temp) {
  const UploadResult plain = TimedUpload(temp);
  std::printf(
      "devicelink upload 256 KiB at 38400 baud: %.1f s, %.1f bytes/s = %.1f %% of the line (target >= 97 %%)%s\n",
      plain.elapsed, 256.0 * 1024 / plain.elapsed, plain.percentOfLine, plain.ok ? "" : " [FAILED]");
}

void TracedUpload(const std::filesystem::path& temp) {
  const UploadResult plain = TimedUpload(temp);
  const std::filesystem::path trace = temp / "upload.trace";
  const UploadResult traced = TimedUpload(temp, trace);
  std::printf(
      "devicelink traced upload 256 KiB (blocks in hex): %.1f %% of the line against %.1f %% untraced (target >= "
      "97 %%), CPU %.0f ms against %.0f ms, trace %.0f KiB%s\n",
      traced.percentOfLine, plain.percentOfLine, traced.cpu * 1000.0, plain.cpu * 1000.0,
      static_cast<double>(std::filesystem::file_size(trace)) / 1024.0, traced.ok && plain.ok ? "" : " [FAILED]");
}

void SilentWait() {
  test::ChildProcess sim(RM72X_SIM_PATH, {"--silent"});
  QtSerialPort port;
  QtEventPump pump;
  ConsoleSession session{port, pump};
  if (!port.Open(sim.FirstLine())) std::fprintf(stderr, "no port\n");
  session.timeoutMs = 5000;
  const double cpuBefore = CpuSeconds();
  const Clock::time_point start = Clock::now();
  session.WaitForReply();
  std::printf("devicelink silent 5 s wait: %.0f ms CPU over %.2f s (target < 50 ms)\n",
              (CpuSeconds() - cpuBefore) * 1000.0, Seconds(start));
}

void ReadAll() {
  Bench bench({"--line-rate", "38400"});
  SettingsTransfer transfer(bench.session);
  for (KT_TABLE* leaf : bench.db->LeafTables()) transfer.transferList.push_back({leaf->GetDescription(), leaf});
  transfer.loadFiles = false;
  const long long before = bench.port.Bytes();
  const Clock::time_point start = Clock::now();
  const int ok = transfer.ReadSettings();
  const double elapsed = Seconds(start);
  const double lineTime = static_cast<double>(bench.port.Bytes() - before) / kLineBytesPerSecond;
  std::printf(
      "devicelink read %d/%zu tables at 38400 baud: %.2f s against %.2f s of line time = +%.1f %% (target <= 10 %%)\n",
      ok, transfer.transferList.size(), elapsed, lineTime, 100.0 * (elapsed - lineTime) / lineTime);
}

// The verified mode's cost: a read and a write of every table, plain and verified, on one connection.
void Verified() {
  Bench bench({"--line-rate", "38400"});
  auto timed = [&](bool verify, bool write) {
    SettingsTransfer transfer(bench.session);
    for (KT_TABLE* leaf : bench.db->LeafTables()) transfer.transferList.push_back({leaf->GetDescription(), leaf});
    transfer.loadFiles = false;
    transfer.verify = verify;
    const Clock::time_point start = Clock::now();
    const int ok = write ? transfer.WriteSettings(*bench.db->deviceInfo) : transfer.ReadSettings();
    if (ok != static_cast<int>(transfer.transferList.size())) std::fprintf(stderr, "verified bench: a table failed\n");
    return Seconds(start);
  };
  const double read = timed(false, false);
  const double readVerified = timed(true, false);
  const double write = timed(false, true);
  const double writeVerified = timed(true, true);
  std::printf(
      "devicelink verified mode at 38400 baud, all %zu tables: read %.2f s -> %.2f s (x%.2f, expected about 2), "
      "write %.2f s -> %.2f s (+%.2f s, expected about one read)%s\n",
      bench.db->LeafTables().size(), read, readVerified, readVerified / read, write, writeVerified,
      writeVerified - write, bench.session.lineErrorSeen ? " [the line erred]" : "");
}

void LostLine(const std::filesystem::path& temp) {
  const std::string control = (temp / "control").string();
  Bench bench({"--line-rate", "38400", "--usb-replug", "--control", control});
  SettingsTransfer transfer(bench.session);
  for (KT_TABLE* leaf : bench.db->LeafTables()) transfer.transferList.push_back({leaf->GetDescription(), leaf});
  transfer.loadFiles = false;
  double cpuAtLoss = 0;
  Clock::time_point lostAt;
  QTimer::singleShot(1000, [&] {
    cpuAtLoss = CpuSeconds();
    lostAt = Clock::now();
    test::SimControl(control, "power-cycle 5000");
  });
  const int ok = transfer.ReadSettings();
  const double cpu = CpuSeconds() - cpuAtLoss;
  const double ended = Seconds(lostAt);
  const bool lost = bench.session.LineLost();
  std::printf(
      "devicelink line lost during a read (%d/%zu tables read): ended %.3f s after the loss, %.1f ms CPU "
      "(targets < 2 s, < 100 ms)%s\n",
      ok, transfer.transferList.size(), ended, cpu * 1000.0, lost ? "" : " [the line was not seen lost]");
}

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::filesystem::path temp =
      std::filesystem::temp_directory_path() / ("quillon-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(temp);
  const std::string only = argc > 1 ? argv[1] : "";
  if (only.empty() || only == "upload") quillon::Upload(temp);
  if (only.empty() || only == "wait") quillon::SilentWait();
  if (only.empty() || only == "read") quillon::ReadAll();
  if (only.empty() || only == "verified") quillon::Verified();
  if (only.empty() || only == "lost") quillon::LostLine(temp);
  if (only.empty() || only == "trace") quillon::TracedUpload(temp);
  std::filesystem::remove_all(temp);
  return 0;
}
