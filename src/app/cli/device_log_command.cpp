// log: the device's diagnostics log on stdout as it arrives, one line per message with the columns of
// the program's log grid; --output also keeps it in the program's saved-log format. Ctrl-C is the
// window's "Закрыть": the service menu is left properly before the run ends.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/cli_registry.h"
#include "app/cli/device_run.h"
#include "devicelink/diagnostics_log.h"
#include "devicelink/log_message_parser.h"
#include "model/device_configuration.h"

namespace quillon::cli {
namespace {

// Splits at commas and drops empty items, so "C,,E," gives {"C","E"}. Items are not trimmed, so "
// E" keeps its space and is later refused.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

std::string Upper(std::string text) {
  // The cast to unsigned char keeps toupper defined for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// A kind as the grid shows it, from its shown form or the device's letter.
std::optional<std::string> KindOf(const std::string& item) {
  // Matching ignores case, so "c", "C" and "<<<" all give "<<<". Anything else gives nullopt.
  const std::string upper = Upper(item);
  if (upper == "<<<" || upper == "C") return "<<<";
  if (upper == ">>>" || upper == "E") return ">>>";
  if (upper == "INF" || upper == "I") return "INF";
  if (upper == "???" || upper == "?") return "???";
  return std::nullopt;
}

// Which messages are printed: the window's filter (system messages, one box per line) and the kinds.
struct LogFilter {
  bool system = true;
  // Index n holds telephone line n+1.
  std::vector<bool> lines;      // empty: every line
  std::set<std::string> kinds;  // empty: every kind

  bool Shows(const LogMessage& message) const {
    // The kinds set is checked first. Whatever passes is then judged by LogMessageShown, with the
    // system flag and the per-line boxes.
    if (!kinds.empty() && !kinds.count(message.kind)) return false;
    return LogMessageShown(message, system, lines);
  }
};

// Stands in for the log window: DiagnosticsLog hands it each line from the device. It prints the
// lines that pass the filter and copies them to the file when there is one.
class PrintingLogView final : public LogView {
 public:
  PrintingLogView(const LogFilter& filter, std::FILE* output) : filter_(filter), output_(output) {}

  void AddLogLine(std::string_view deviceText) override {
    const LogMessage message = ParseLogMessage(deviceText);
    if (!filter_.Shows(message)) return;
    // std::endl flushes, so a reader on a pipe gets each message as soon as it arrives.
    std::cout << message.port << " | " << message.kind << " | " << message.time << "  | " << message.text << std::endl;
    if (!output_) return;
    const std::string line = FormatLogFileLine(message.port, message.kind, message.time, message.text);
    // Each message reaches the disk as it comes: the run ends with Ctrl-C, or with a lost line.
    if (std::fwrite(line.data(), 1, line.size(), output_) != line.size() || std::fflush(output_) != 0) {
      // The flag stays set, and printing to stdout goes on. RunLog checks it once the session has
      // ended.
      writeFailed = true;
    }
  }
  // Pause and the busy cursor only mean something in a window, so here they do nothing.
  void SetPauseEnabled(bool) override {}
  void SetBusyCursor(bool) override {}

  bool writeFailed = false;

 private:
  // Only a reference is kept, so the filter must outlive the view. In RunLog both live in the same
  // scope.
  const LogFilter& filter_;
  // Not owned: RunLog opens the file and closes it.
  std::FILE* output_;
};

int RunLog(const std::vector<std::string>& args) {
  DeviceOptions options;
  std::string outputPath;
  LogFilter filter;
  auto extra = [&](const std::vector<std::string>& list, std::size_t& i, std::string& problem) {
    const std::string& arg = list[i];
    // Every other argument is returned unclaimed to ParseOptions.
    if (arg != "--output" && arg != "--kinds" && arg != "--lines") return false;
    // The option is still claimed, with a problem set, so ParseOptions stops and reports the
    // missing value.
    if (i + 1 >= list.size()) {
      problem = arg + " needs a value";
      return true;
    }
    const std::string value = list[++i];
    if (arg == "--output") {
      outputPath = value;
    } else if (arg == "--kinds") {
      for (const std::string& item : SplitList(value)) {
        const std::optional<std::string> kind = KindOf(item);
        // A bad item sets the problem, but the loop goes on, so the valid kinds are still
        // inserted. The problem is reported all the same.
        if (!kind) problem = "--kinds takes C, E, I, ? or <<<, >>>, INF, ??? separated by commas";
        if (kind) filter.kinds.insert(*kind);
      }
    } else {
      // Once --lines is given, system messages show only when "system" or "*" is listed.
      filter.system = false;
      // There is one box per line of the default configuration, all off, and a negative count
      // becomes 0.
      filter.lines.assign(static_cast<std::size_t>(std::max(DefaultConfiguration().LineCount, 0)), false);
      for (const std::string& item : SplitList(value)) {
        if (item == "system" || item == "*") {
          filter.system = true;
          continue;
        }
        char* end = nullptr;
        const long line = std::strtol(item.c_str(), &end, 10);
        // Accepts only a whole number from 1 to 1000, so "0", "2x" and "" are refused. The break
        // leaves the remaining items unread.
        if (*end != '\0' || line < 1 || line > 1000) {
          problem = "--lines takes line numbers from 1 and \"system\", separated by commas";
          break;
        }
        // Numbers above the configured count grow the vector. Example: LineCount 8 and "system,12"
        // give system on and 12 boxes, with only index 11 on.
        if (filter.lines.size() < static_cast<std::size_t>(line)) filter.lines.resize(line, false);
        filter.lines[static_cast<std::size_t>(line - 1)] = true;
      }
    }
    return true;
  };
  if (auto problem = ParseOptions(args, options, extra)) return UsageError("log", *problem);
  if (!options.positional.empty()) return UsageError("log", "no arguments besides the options");

  std::FILE* output = nullptr;
  // The file is opened before the DeviceRun is built, so a bad path fails before the device is
  // touched.
  if (!outputPath.empty()) {
    // "x": a file that exists is never overwritten; nobody is there to be asked.
    output = std::fopen(outputPath.c_str(), "wbx");
    if (!output) {
      std::cerr << "quillon-cli log: " << outputPath << ": файл уже существует или не может быть создан\n";
      return kFileError;
    }
  }
  int status = kSuccess;
  // Declared inside the if, the run is destroyed at the end of the if/else. That disconnects
  // before the output file is closed below.
  if (DeviceRun run(options); !run.Ready()) {
    status = kFileError;
  } else {
    PrintingLogView view(filter, output);
    DiagnosticsLog log(run.session, run.ports, view);
    // Ctrl-C calls PressClose instead of session.RequestStop, so the service menu is left before
    // the log ends.
    run.onInterrupt = [&log] { log.PressClose(); };
    const LogSessionResult result = log.Start();
    // Closed and Paused count as success, and every other result is a device error.
    if (result != LogSessionResult::Closed && result != LogSessionResult::Paused) status = kDeviceError;
    if (view.writeFailed) {
      run.progress.PrintLine("Не удалось записать файл " + outputPath);
      status = kFileError;
    }
  }
  // A failed close also gives kFileError, which replaces an earlier kDeviceError.
  if (output && std::fclose(output) != 0) status = kFileError;
  return status;
}

const Registration logCommand{
    {"log", "log [--port PATH] [--output FILE] [--kinds LIST] [--lines LIST] [--trace FILE]",
     "log in to the service menu and print the device's diagnostics log until Ctrl-C",
     "Each message is one line: line (\"*\" for the system), kind, time, text, as the log window shows\n"
     "them. Ctrl-C leaves the service menu and ends the run (exit 0).\n"
     "  --output FILE           also save the messages in the log window's file format (code page 1251);\n"
     "                          FILE must not exist yet\n"
     "  --kinds LIST            only these kinds: C or <<<, E or >>>, I or INF, ? or ??? (e.g. C,E)\n"
     "  --lines LIST            only these telephone lines (from 1) and \"system\" (e.g. system,1,2)\n"
     "  --port PATH             the device's serial port (default: the device's USB adapter)\n"
     "  --trace FILE            record the traffic on the line in FILE (a new file) for support\n",
     RunLog}};

}  // namespace
}  // namespace quillon::cli
