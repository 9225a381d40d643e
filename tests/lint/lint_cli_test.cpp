// quillon-cli lint, run as a script runs it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>

#include "lint_fixture.h"

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

// status stays -1 unless the command exited normally; out holds only its stdout.
struct Outcome {
  int status = -1;
  std::string out;
};

// Single-quotes each argument, sends stdout to out.txt in dir and stderr away, then reads the file
// back. Each call overwrites the previous call's output.
Outcome RunCli(const fs::path& dir, const std::vector<std::string>& args) {
  std::string command = std::string("'") + QUILLON_CLI + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  const fs::path out = dir / "out.txt";
  command += " >'" + out.string() + "' 2>/dev/null";
  const int raw = std::system(command.c_str());
  std::ifstream in(out, std::ios::binary);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
}

// Counts overlapping occurrences, since each search resumes one character after the last hit: "aa"
// occurs twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

TEST(LintCli, FaultyFileExitsTwoAndListsEachRuleOnce) {
  LintFolder folder;
  const fs::path file = folder.Path() / "faulty.qcf";
  MakeFaultyDatabase(file);
  const Outcome json = RunCli(folder.Path(), {"lint", file.string(), "--json"});
  // Exit status 2 means errors were found. The counts match the check run without device free
  // space: of the 17 planted faults only voice-file-too-long, a warning, is absent, leaving 10
  // errors and 6 warnings.
  EXPECT_EQ(json.status, 2);
  EXPECT_NE(json.out.find("\"errors\":10,\"warnings\":6"), std::string::npos) << json.out;
  EXPECT_EQ(Occurrences(json.out, "\"rule\":\"menu-target-empty\",\"table\":\"MENU(1)\",\"field\":\"ActionDTMF[3]\""),
            1u);
  EXPECT_EQ(Occurrences(json.out, "\"rule\":\"voice-file-missing\",\"table\":\"SUBST\",\"field\":\"MsgBeforeXfer\""),
            1u);

  const Outcome text = RunCli(folder.Path(), {"lint", file.string()});
  EXPECT_EQ(text.status, 2);
  // The text form is one tab-separated row per finding: level, table, field, message, then the
  // rule in parentheses.
  EXPECT_NE(text.out.find("ошибка\tMENU(1)\tActionDTMF[5]\tКлавиша «5»: номер 555 не входит ни в одну группу "
                          "разрешенных номеров\t(number-not-permitted)\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("Ошибок: 10, предупреждений: 6\n"), std::string::npos);
}

TEST(LintCli, CleanFileExitsZeroWarningsOrNot) {
  LintFolder folder;
  const fs::path fresh = folder.Path() / "fresh.qcf";
  DatabaseWith(fresh, {});
  const Outcome clean = RunCli(folder.Path(), {"lint", fresh.string(), "--json"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_NE(clean.out.find("\"errors\":0,\"warnings\":0,\"findings\":[]}"), std::string::npos) << clean.out;

  const fs::path warned = folder.Path() / "warned.qcf";
  MakeFlowDatabase(warned);  // one configured menu nothing reaches: a warning, not an error
  const Outcome warning = RunCli(folder.Path(), {"lint", warned.string()});
  // Warnings alone still exit with 0; only errors give status 2.
  EXPECT_EQ(warning.status, 0);
  EXPECT_NE(warning.out.find("предупреждение\tMENU(4)\tDesc\t"), std::string::npos) << warning.out;
}

TEST(LintCli, UsageAndUnreadableFile) {
  LintFolder folder;
  // Status 1 for no file or for more than one file, and 3 for a file that cannot be read.
  EXPECT_EQ(RunCli(folder.Path(), {"lint"}).status, 1);
  EXPECT_EQ(RunCli(folder.Path(), {"lint", "a.qcf", "b.qcf"}).status, 1);
  EXPECT_EQ(RunCli(folder.Path(), {"lint", (folder.Path() / "missing.qcf").string()}).status, 3);
}

}  // namespace
}  // namespace quillon::test
