// quillon-cli flow: the call-flow picture of a settings file, as DOT, SVG or PNG.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli_registry.h"
#include "app/cli/read_only_database.h"
#include "platform/graph/graphviz_renderer.h"
#include "schema/call_flow.h"
#include "schema/call_flow_dot.h"
#include "schema/configuration_check.h"

namespace quillon::cli {
namespace {

namespace fs = std::filesystem;

// The picture appears under its name only when it was written completely.
bool WriteWhole(const fs::path& path, const std::string& bytes) {
  // ".part" is appended to the whole name, so "out.svg" is first written as "out.svg.part".
  const fs::path partial = path.string() + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // If the file could not be opened, the stream is already failed: write does nothing and flush
    // tests false, so that case also returns false here.
    if (!out.flush()) {
      std::error_code ignored;
      fs::remove(partial, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(partial, path, error);
  if (error) fs::remove(partial, error);
  return !error;
}

int RunFlow(const Command& self, const std::vector<std::string>& args) {
  std::string file;
  std::string format;
  std::string output;
  // --format and -o each take the next argument; a later one of the same kind replaces an earlier
  // value. The first argument that does not start with "-" is the file. A second such argument, or
  // an option with no value left, counts as unexpected.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if ((arg == "--format" || arg == "-o") && i + 1 < args.size()) {
      (arg == "-o" ? output : format) = args[++i];
    } else if (file.empty() && !arg.starts_with("-")) {
      file = arg;
    } else {
      std::cerr << "quillon-cli flow: unexpected argument \"" << arg << "\"\nUsage: quillon-cli " << self.synopsis
                << "\n";
      return kUsage;
    }
  }
  if (format.empty()) {
    const std::string extension = fs::path(output).extension().string();
    // An explicit --format wins over the extension: "-o a.png --format svg" writes SVG into a.png.
    // Without -o, the extension is empty and the format falls back to svg.
    format = extension == ".dot" || extension == ".png" ? extension.substr(1) : "svg";
  }
  // PNG is refused without -o, so binary data is never written to stdout.
  if (file.empty() || (format != "dot" && format != "svg" && format != "png") || (format == "png" && output.empty())) {
    std::cerr << "quillon-cli flow: expected a settings file, --format dot|svg|png (png needs -o)\nUsage: quillon-cli "
              << self.synopsis << "\n";
    return kUsage;
  }
  std::unique_ptr<Database> database;
  // OpenReadOnly prints its own message, and its status is returned as given.
  if (const auto failed = OpenReadOnly(self.name, file, database)) return *failed;

  // The configuration check's findings go into the call flow, and the DOT text built from it is
  // the source that any rendering starts from.
  const std::string dot = CallFlowToDot(BuildCallFlow(*database, CheckConfiguration(*database)));
  std::string picture = dot;
  if (format != "dot") {
    const RenderedGraph rendered = GraphvizRenderer().Render(dot, format);
    if (!rendered.ok()) {
      std::cerr << "quillon-cli flow: " << rendered.error << "\n";
      return kFileError;
    }
    picture = rendered.bytes;
  }
  if (output.empty()) {
    // Written as-is, with no newline added, so stdout holds exactly the DOT or SVG text.
    std::cout << picture;
    return kSuccess;
  }
  if (!WriteWhole(output, picture)) {
    std::cerr << "quillon-cli flow: cannot write " << output << "\n";
    return kFileError;
  }
  return kSuccess;
}

Command MakeFlow() {
  Command command{"flow",
                  "flow FILE.qcf [--format dot|svg|png] [-o OUT]",
                  "Draw the call flow: lines and modes, menus, keys, transfers, mailboxes.",
                  "One entry per line (timetable) and mode, one box per menu a caller can reach (number,\n"
                  "description, greeting file), an edge per key, time-out and fax action labelled with the key\n"
                  "and the action, dashed edges to the fallback menus; transfers, mailboxes and hang-ups end a\n"
                  "call. Configured menus nothing reaches stand apart in grey; whatever `lint` finds is red.\n"
                  "The format defaults to OUT's extension, else svg; without -o the picture goes to stdout\n"
                  "(png needs -o). OUT appears only when it was written completely.\n"
                  "Exit status: 0 success, 1 usage, 2 the file refused, 3 file error or rendering failed.\n",
                  {}};
  command.run = [command](const std::vector<std::string>& args) { return RunFlow(command, args); };
  return command;
}

const Registration registerFlow{MakeFlow()};

}  // namespace
}  // namespace quillon::cli
