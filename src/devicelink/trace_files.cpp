/*
 * Writes trace lines to files and keeps a folder of them pruned. FileTraceSink owns one
 * exclusively created file; TraceFolderSink makes a file named by NewTracePath on the first line
 * of each connection and then prunes the folder. Age is read from file names alone, so
 * NewTracePath picks a name that sorts after the current newest trace.
 */
#include "devicelink/trace_files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

namespace quillon {
namespace {

namespace fs = std::filesystem;

constexpr char kPrefix[] = "trace-";
constexpr char kSuffix[] = ".txt";

bool IsTraceName(std::string_view name) {
  const std::string_view prefix = kPrefix;
  const std::string_view suffix = kSuffix;
  // The name must be longer than the prefix and suffix together, so a bare "trace-.txt" is not
  // taken as a trace.
  return name.size() > prefix.size() + suffix.size() && name.substr(0, prefix.size()) == prefix &&
         name.substr(name.size() - suffix.size()) == suffix;
}

// Trace names sort by time: fixed-width local time, milliseconds and a sequence number.
std::vector<fs::path> TracesOldestFirst(const fs::path& folder) {
  std::vector<fs::path> traces;
  std::error_code error;
  // The first error ends the scan with whatever was found so far; a missing folder gives an empty
  // list.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error) && IsTraceName(it->path().filename().string())) traces.push_back(it->path());
  }
  std::sort(traces.begin(), traces.end());
  return traces;
}

}  // namespace

FileTraceSink::~FileTraceSink() {
  Close();
}

bool FileTraceSink::Create(const fs::path& path, std::string& reason) {
  Close();
  // "x": fails on an existing file, so a trace never replaces anything.
  file_ = std::fopen(path.c_str(), "wx");
  if (!file_) reason = std::strerror(errno);
  return file_ != nullptr;
}

void FileTraceSink::Close() {
  if (file_) std::fclose(file_);
  // Nulling the pointer makes a second Close, and the destructor after it, do nothing.
  file_ = nullptr;
}

void FileTraceSink::WriteLine(const std::string& line) {
  if (!file_) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

void TraceFolderSink::WriteLine(const std::string& line) {
  // failed_ stops a failed creation from being retried on every line of the same connection; until
  // the next connection, lines are dropped.
  if (!file_.IsOpen() && !failed_) {
    std::string reason;
    failed_ = !file_.Create(NewTracePath(folder_), reason);
    // Pruning after creation counts the new file among the kept ones.
    if (!failed_) KeepNewestTraces(folder_, keep_);
  }
  file_.WriteLine(line);
}

void TraceFolderSink::ConnectionOpened() {
  file_.Close();
  failed_ = false;
}

fs::path NewTracePath(const fs::path& folder) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // A new trace must sort after every trace kept, or the next pruning would take it for the oldest.
  const std::optional<fs::path> newest = NewestTrace(folder);
  const std::string after = newest ? newest->filename().string() : std::string();
  // Sequence 00 is tried first; a trace already named for the same millisecond moves it to 01. At
  // 99 the path is returned regardless, and Create then refuses it if that file exists.
  for (int sequence = 0;; ++sequence) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%s-%03d-%02d%s", kPrefix, stamp, static_cast<int>(ms), sequence, kSuffix);
    fs::path path = folder / name;
    if ((name > after && !fs::exists(path, ignored)) || sequence == 99) return path;
  }
}

void KeepNewestTraces(const fs::path& folder, std::size_t keep) {
  std::vector<fs::path> traces = TracesOldestFirst(folder);
  std::error_code ignored;
  // Writing i + keep avoids unsigned underflow when keep exceeds the count. With 12 traces and
  // keep 10, the first two are removed; a failed removal is ignored.
  for (std::size_t i = 0; i + keep < traces.size(); ++i) fs::remove(traces[i], ignored);
}

std::optional<fs::path> NewestTrace(const fs::path& folder) {
  std::vector<fs::path> traces = TracesOldestFirst(folder);
  if (traces.empty()) return std::nullopt;
  return traces.back();
}

}  // namespace quillon
