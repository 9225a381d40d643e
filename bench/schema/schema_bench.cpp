// Assembling, saving and loading a full database (the built-in configuration: 69 leaf tables).
// Prints one line: the best time of each step over the runs (the machine is shared, so the median is
// shown too: it carries the scheduler's noise).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "schema/settings_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double Best(const std::vector<double>& samples) {
  return *std::min_element(samples.begin(), samples.end());
}

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

template <class Step>
double TimeMs(Step step) {
  const auto start = Clock::now();
  step();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  using namespace quillon;
  const fs::path dir = fs::temp_directory_path() / ("quillon-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  const fs::path file = dir / "bench.qcf";
  const DeviceConfiguration& configuration = DeviceConfigurations().front();
  constexpr int kRuns = 50;
  std::vector<double> assemble, save, load;
  for (int run = 0; run < kRuns; ++run) {
    std::unique_ptr<Database> db;
    assemble.push_back(TimeMs([&] { db = AssembleDatabase(file, configuration); }));
    save.push_back(TimeMs([&] { SaveDatabaseFile(*db, file); }));
    std::unique_ptr<Database> loaded;
    load.push_back(TimeMs([&] { OpenDatabaseFile(loaded, file, NoPrompt()); }));
  }
  const double best = Best(assemble) + Best(save) + Best(load);
  const double median = Median(assemble) + Median(save) + Median(load);
  std::printf(
      "schema: assemble %.2f ms, save %.2f ms, load %.2f ms, total %.2f ms (best of %d; median total %.2f ms; "
      "%ju-byte file)\n",
      Best(assemble), Best(save), Best(load), best, kRuns, median, static_cast<std::uintmax_t>(fs::file_size(file)));
  fs::remove_all(dir);
  return 0;
}
