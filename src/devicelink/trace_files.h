#pragma once
// Trace files: one new file per trace (never over an existing one), and the folder of the GUI's traces
// where only the newest few are kept.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "devicelink/traffic_trace.h"

namespace quillon {

// Writes each trace line to a file as it comes (UTF-8, LF), so a trace survives a crash of the program.
class FileTraceSink final : public TraceSink {
 public:
  FileTraceSink() = default;
  ~FileTraceSink() override;
  FileTraceSink(const FileTraceSink&) = delete;
  FileTraceSink& operator=(const FileTraceSink&) = delete;

  // Creates path; refuses one that exists. On failure reason holds the system's explanation.
  bool Create(const std::filesystem::path& path, std::string& reason);
  bool IsOpen() const { return file_ != nullptr; }
  void Close();
  void WriteLine(const std::string& line) override;

 private:
  std::FILE* file_ = nullptr;
};

// How many traces the GUI keeps.
inline constexpr std::size_t kKeptTraces = 10;

// One trace file per connection in a folder, of which only the newest keep are kept.
class TraceFolderSink final : public TraceSink {
 public:
  explicit TraceFolderSink(std::filesystem::path folder, std::size_t keep = kKeptTraces)
      : folder_(std::move(folder)), keep_(keep) {}

  const std::filesystem::path& Folder() const { return folder_; }

  void WriteLine(const std::string& line) override;
  void ConnectionOpened() override;
  void ConnectionClosed() override { file_.Close(); }

 private:
  std::filesystem::path folder_;
  std::size_t keep_;
  FileTraceSink file_;
  bool failed_ = false;  // this connection's file could not be made; tried again at the next one
};

// A new trace file's path in folder, named by the local time to the millisecond; the folder is made.
std::filesystem::path NewTracePath(const std::filesystem::path& folder);
// Removes all but the newest keep traces of folder; other files are left alone.
void KeepNewestTraces(const std::filesystem::path& folder, std::size_t keep = kKeptTraces);
// The newest trace of folder, if any.
std::optional<std::filesystem::path> NewestTrace(const std::filesystem::path& folder);

}  // namespace quillon
