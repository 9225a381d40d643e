#pragma once
// One line of progress on stderr, redrawn in place while a device run goes on: entry n of m, the current
// table, and for a voice file or a firmware image the bytes sent of the total, the rate and the time
// left. Drawn only when stderr is a terminal and --quiet was not given; otherwise the progress notes
// are plain lines (on a terminal they are not needed: the line shows them) and --quiet drops them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace quillon::cli {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Mode { Live, Lines, Quiet };

  // write receives every byte meant for the terminal or the log.
  ProgressLine(Mode mode, std::function<void(const std::string&)> write, int columns = 80);
  // For stderr: Live on a terminal (its width), Lines on anything else, Quiet with quiet.
  static ProgressLine ForStderr(bool quiet);

  bool Live() const { return mode_ == Mode::Live; }

  // The run moved to entry index (0-based) of count, named name.
  void SetEntry(int index, int count, const std::string& name);
  // The status text of the transfer: a table's name, "Файл: NAME: N байт", "Файл: NAME: P%", ...
  void SetStatus(const std::string& text, Clock::time_point now = Clock::now());
  // The percentage of the current file when it comes without a text.
  void SetFilePercent(int percent, Clock::time_point now = Clock::now());
  // A note of the progress: a line when the output is a log, nothing on a live line.
  void Note(const std::string& text);
  // A message: always a line of its own; the live line is drawn again below it.
  void PrintLine(const std::string& text);
  // Takes the live line away (at the end of the run).
  void Finish();

  // The text of the live line as it stands (for tests and for the drawing).
  std::string Render(Clock::time_point now = Clock::now()) const;

 private:
  void Draw(Clock::time_point now = Clock::now());
  void Clear();

  Mode mode_;
  std::function<void(const std::string&)> write_;
  int columns_;
  bool drawn_ = false;
  Clock::time_point lastDraw_{};

  int entryIndex_ = -1;
  int entryCount_ = 0;
  std::string entryName_;
  std::string status_;
  std::string fileName_;
  std::uint64_t fileTotal_ = 0;
  int filePercent_ = -1;
  Clock::time_point fileStart_{};
};

// Bytes as the line shows them: "512 Б", "12,5 КБ", "3,2 МБ".
std::string FormatBytes(std::uint64_t bytes);

}  // namespace quillon::cli
