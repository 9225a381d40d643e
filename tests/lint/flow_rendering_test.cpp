// The call flow laid out and rendered by the Graphviz adapter, and quillon-cli flow.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "lint_fixture.h"
#include "platform/graph/graphviz_renderer.h"
#include "schema/call_flow.h"
#include "schema/call_flow_dot.h"
#include "schema/configuration_check.h"

namespace quillon::test {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, which fails
// the prefix checks below rather than throwing.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the CLI through the shell with its path single-quoted and stderr discarded; arguments must
// arrive already quoted. Returns the exit status, or -1 when the process did not exit normally, as
// on a signal.
int RunCli(const std::string& arguments) {
  const int raw = std::system(("'" + std::string(QUILLON_CLI) + "' " + arguments + " 2>/dev/null").c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(FlowRendering, SvgKeepsNodeIdsAndPngIsAPicture) {
  LintFolder folder;
  const auto database = MakeFlowDatabase(folder.Path() / "flow.qcf");
  // The call flow is built with the check's findings passed in, then turned into DOT text for the
  // renderer.
  const std::string dot = CallFlowToDot(BuildCallFlow(*database, CheckConfiguration(*database)));
  const GraphvizRenderer renderer;

  const RenderedGraph svg = renderer.Render(dot, "svg");
  ASSERT_TRUE(svg.ok()) << svg.error;
  EXPECT_NE(svg.bytes.find("<svg"), std::string::npos);
  // Each node id from the DOT must survive into the SVG as an id attribute. The Cyrillic
  // description of MENU(0) must survive as well.
  for (const char* id : {"menu0", "menu4", "line1.night", "mailbox.201"}) {
    EXPECT_NE(svg.bytes.find("id=\"" + std::string(id) + "\""), std::string::npos) << id;
  }
  EXPECT_NE(svg.bytes.find("Приветствие"), std::string::npos);

  const RenderedGraph png = renderer.Render(dot, "png");
  ASSERT_TRUE(png.ok()) << png.error;
  // A PNG file starts with the byte 0x89 followed by the letters PNG.
  EXPECT_EQ(png.bytes.substr(0, 4), "\x89PNG");
}

TEST(FlowRendering, BrokenInputIsAMessageNotACrash) {
  const GraphvizRenderer renderer;
  const RenderedGraph broken = renderer.Render("digraph { a -> ", "svg");
  EXPECT_FALSE(broken.ok());
  EXPECT_TRUE(broken.bytes.empty());
  // rfind at position 0 is a starts-with test: the error must begin with this text, whatever
  // detail follows it.
  EXPECT_EQ(broken.error.rfind("Описание схемы не разобрано", 0), 0u) << broken.error;
  const RenderedGraph format = renderer.Render("digraph { a -> b }", "no-such-format");
  EXPECT_FALSE(format.ok());
  // The renderer is still usable afterwards.
  EXPECT_TRUE(renderer.Render("digraph { a -> b }", "svg").ok());
}

TEST(FlowCli, WritesEachFormat) {
  LintFolder folder;
  const fs::path file = folder.Path() / "flow.qcf";
  MakeFlowDatabase(file);
  const std::string in = "'" + file.string() + "'";
  const std::vector<std::pair<std::string, std::string>> cases{
      {"--format dot -o '" + (folder.Path() / "a.dot").string() + "'", "digraph call_flow {"},
      {"-o '" + (folder.Path() / "b.svg").string() + "'", "<?xml"},
      {"--format png -o '" + (folder.Path() / "c.out").string() + "'", "\x89PNG"},
  };
  const std::vector<fs::path> outputs{folder.Path() / "a.dot", folder.Path() / "b.svg", folder.Path() / "c.out"};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(RunCli("flow " + in + " " + cases[i].first), 0) << cases[i].first;
    EXPECT_EQ(Slurp(outputs[i]).rfind(cases[i].second, 0), 0u) << cases[i].first;
  }
  // Status 1 for an unknown format and for PNG with no -o. Status 3 when the input cannot be read
  // or the output folder does not exist.
  EXPECT_EQ(RunCli("flow " + in + " --format gif -o x.gif"), 1);
  EXPECT_EQ(RunCli("flow " + in + " --format png"), 1);  // a PNG never goes to a terminal
  EXPECT_EQ(RunCli("flow '" + (folder.Path() / "missing.qcf").string() + "' -o x.svg"), 3);
  EXPECT_EQ(RunCli("flow " + in + " -o '" + (folder.Path() / "no-folder" / "x.svg").string() + "'"), 3);
}

}  // namespace
}  // namespace quillon::test
