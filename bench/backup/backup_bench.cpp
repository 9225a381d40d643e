// The backup before a write, timed against the simulated device paced at 38400 baud: the whole step
// (read every table, save the backup, prune a folder that already holds the 20 kept backups) against
// one full read of all tables on the same line, which is what it may add to a write (target: within
// 10 % of that read).
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "backup/backup_store.h"
#include "backup/device_snapshot.h"
#include "child_process.h"
#include "counting_serial_port.h"
#include "devicelink/connection.h"
#include "platform/device_port_locator.h"
#include "platform/qt_event_pump.h"
#include "schema/database.h"

namespace quillon {
namespace {

using bench::Clock;
using bench::kLineBytesPerSecond;
using bench::Seconds;

void BackupCost(const std::filesystem::path& temp) {
  test::ChildProcess sim(RM72X_SIM_PATH, {"--line-rate", "38400"});
  bench::CountingSerialPort port;
  QtEventPump pump;
  ConsoleSession session{port, pump};
  auto db = AssembleDatabase("bench.qcf", DefaultConfiguration());
  DevicePortLocator locator(DefaultConfiguration().ConfigID, 0, sim.FirstLine());
  if (!Connect(session, locator, "5827", *db->deviceInfo, nullptr)) std::fprintf(stderr, "no connection\n");
  const std::string serial = SerialOf(*db->deviceInfo);
  const std::filesystem::path folder = temp / "backups";
  std::filesystem::create_directories(folder);
  for (int day = 1; day <= static_cast<int>(kBackupsKept); ++day) {
    std::ofstream(folder / BackupFileName(serial, {2025, 1, day, 12, 0, 0})) << "[DEVICEINFO]\r\n";
  }

  // One full read of all tables on its own, as the yardstick under the same load.
  const long long readStart = port.Bytes();
  const Clock::time_point readClock = Clock::now();
  const bool read = ReadDeviceDatabase(session, db->configuration, *db->deviceInfo).database != nullptr;
  const double readSeconds = Seconds(readClock);
  const double readLineTime = static_cast<double>(port.Bytes() - readStart) / kLineBytesPerSecond;

  const long long before = port.Bytes();
  const Clock::time_point start = Clock::now();
  const BackupOutcome outcome = TakeBackup(session, db->configuration, *db->deviceInfo, folder, {2026, 6, 1, 12, 0, 0});
  const double elapsed = Seconds(start);
  const double lineTime = static_cast<double>(port.Bytes() - before) / kLineBytesPerSecond;
  std::printf(
      "backup before a write at 38400 baud: %.2f s (%s, %zu pruned; %.2f s of line time) against one full read: "
      "%.2f s (%s; %.2f s of line time) = +%.1f %% of the read (target <= 10 %%)\n",
      elapsed, outcome.ok ? "saved" : "FAILED", outcome.removed.size(), lineTime, readSeconds, read ? "ok" : "FAILED",
      readLineTime, 100.0 * (elapsed - readSeconds) / readSeconds);
}

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::filesystem::path temp =
      std::filesystem::temp_directory_path() / ("quillon-backup-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(temp);
  quillon::BackupCost(temp);
  std::filesystem::remove_all(temp);
  return 0;
}
