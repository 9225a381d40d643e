// quillon-cli lint: the configuration check of a settings file.

#include <iostream>
#include <string>
#include <vector>

#include "app/cli/cli_registry.h"
#include "app/cli/read_only_database.h"
#include "schema/configuration_check.h"

namespace quillon::cli {
namespace {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static const char* const kHex = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;  // UTF-8 passes as it is
    }
  }
  return out + "\"";
}

// Writes one JSON object whose error and warning counts are recounted from findings. Each finding
// goes on its own line, indented two spaces, with a comma before every finding except the first.
// Any level other than Error is written as "warning".
void PrintJson(const std::string& file, const std::vector<Finding>& findings) {
  std::cout << "{\"file\":" << JsonString(file) << ",\"errors\":" << CountFindings(findings, FindingLevel::Error)
            << ",\"warnings\":" << CountFindings(findings, FindingLevel::Warning) << ",\"findings\":[";
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    std::cout << (i ? "," : "") << "\n  {\"level\":\"" << (f.level == FindingLevel::Error ? "error" : "warning")
              << "\",\"rule\":" << JsonString(f.rule) << ",\"table\":" << JsonString(f.table)
              << ",\"field\":" << JsonString(f.field) << ",\"message\":" << JsonString(f.message) << "}";
  }
  // An empty list closes as "[]}" on one line; otherwise the closing bracket starts a new line
  // after the last finding.
  std::cout << (findings.empty() ? "" : "\n") << "]}\n";
}

// Prints one tab-separated line per finding, with the rule in parentheses last, then a summary
// line with both counts.
void PrintText(const std::vector<Finding>& findings) {
  for (const Finding& f : findings) {
    std::cout << LevelText(f.level) << "\t" << f.table << "\t" << f.field << "\t" << f.message << "\t(" << f.rule
              << ")\n";
  }
  std::cout << "Ошибок: " << CountFindings(findings, FindingLevel::Error)
            << ", предупреждений: " << CountFindings(findings, FindingLevel::Warning) << "\n";
}

// --json may appear anywhere. The first argument not starting with "--" is the file. A second such
// argument, or any other "--" option, prints usage and returns kUsage before anything is opened.
int RunLint(const Command& self, const std::vector<std::string>& args) {
  std::string file;
  bool json = false;
  for (const std::string& arg : args) {
    if (arg == "--json") {
      json = true;
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      std::cerr << "quillon-cli lint: unexpected argument \"" << arg << "\"\nUsage: quillon-cli " << self.synopsis
                << "\n";
      return kUsage;
    }
  }
  if (file.empty()) {
    std::cerr << "quillon-cli lint: expected one settings file\nUsage: quillon-cli " << self.synopsis << "\n";
    return kUsage;
  }
  std::unique_ptr<Database> database;
  // A returned value is an exit status whose reason OpenReadOnly has already printed; nullopt
  // means database now holds the opened file.
  if (const auto failed = OpenReadOnly(self.name, file, database)) return *failed;
  const std::vector<Finding> findings = CheckConfiguration(*database);
  if (json) {
    PrintJson(file, findings);
  } else {
    PrintText(findings);
  }
  // Only errors decide the status, so warnings alone still give kSuccess.
  return CountFindings(findings, FindingLevel::Error) ? kRefused : kSuccess;
}

Command MakeLint() {
  Command command{"lint",
                  "lint FILE.qcf [--json]",
                  "Check the configuration as a whole: menus, numbers, voice files.",
                  "Reports what no single field can show: a digit leading to a menu that does not exist or\n"
                  "was never configured, a configured menu no timetable or menu reaches, a voice file missing\n"
                  "from FILE.messages/ or one the converter refuses, a fixed number outside every group of\n"
                  "permitted numbers or without a mailbox, an operator transfer without an operator number,\n"
                  "and more (see the README for every rule).\n"
                  "One line per finding: level, table, field, message (Russian, UTF-8), rule name.\n"
                  "--json prints {\"file\",\"errors\",\"warnings\",\"findings\":[{level,rule,table,field,message}]}.\n"
                  "Exit status: 0 no errors (warnings allowed), 1 usage, 2 errors found or the file refused,\n"
                  "3 file error.\n",
                  {}};
  // The lambda keeps its own copy of command, taken here, and passes it to RunLint, which reads
  // the name and synopsis from that copy.
  command.run = [command](const std::vector<std::string>& args) { return RunLint(command, args); };
  return command;
}

const Registration registerLint{MakeLint()};

}  // namespace
}  // namespace quillon::cli
