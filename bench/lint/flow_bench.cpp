// The call flow of a database with every one of the 40 menus in use: the check, the graph and its DOT
// text, then layout and SVG by Graphviz. Prints one line: the median and best of the whole run (the
// machine is shared), and the target.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/graph/graphviz_renderer.h"
#include "schema/call_flow.h"
#include "schema/call_flow_dot.h"
#include "schema/configuration_check.h"

namespace {

using Clock = std::chrono::steady_clock;

void Set(quillon::Database& database, const std::string& table, const std::string& key, const std::string& text) {
  if (!database.FindTable(table)->FindRecord(key)->SetValue(text)) std::fprintf(stderr, "refused %s\n", text.c_str());
}

std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// A tree of menus: menu j leads on to 2j+1 and 2j+2 with keys 1 and 2, transfers with 3, takes a message
// with 4, hangs up on time-out and returns with "*"; every menu is described and has a greeting.
std::unique_ptr<quillon::Database> FullDatabase() {
  using namespace quillon;
  auto database = AssembleDatabase("/tmp/quillon-flow-bench.qcf", DefaultConfiguration());
  Set(*database, "EXTTABLE", "ExtTable[0]", "200-299");
  Set(*database, "MAILBOX(0)", "OwnerNum", "201");
  Set(*database, "TIMETABLE(1)", "NightMenu", "39");
  const int menus = database->configuration.MenuCount;
  for (int j = 0; j < menus; ++j) {
    const std::string menu = "MENU(" + std::to_string(j) + ")";
    Set(*database, menu, "Desc", "Отдел номер " + std::to_string(j));
    Set(*database, menu, "Message", "menu" + std::to_string(j) + ".wav");
    if (2 * j + 1 < menus) Set(*database, menu, "ActionDTMF[1]", "10" + TwoDigits(2 * j + 1));
    if (2 * j + 2 < menus) Set(*database, menu, "ActionDTMF[2]", "10" + TwoDigits(2 * j + 2));
    Set(*database, menu, "ActionDTMF[3]", "212" + TwoDigits(j));
    Set(*database, menu, "ActionDTMF[4]", "31201");
    Set(*database, menu, "ActionTO", "01");
    Set(*database, menu, "ActionSTAR", "12");
  }
  return database;
}

}  // namespace

int main() {
  using namespace quillon;
  const auto database = FullDatabase();
  const GraphvizRenderer renderer;
  // Wall time on a shared machine carries other processes' load; the process's CPU time is what the
  // picture costs.
  std::vector<double> wall;
  std::vector<double> cpu;
  std::size_t nodes = 0;
  std::size_t bytes = 0;
  for (int run = 0; run < 9; ++run) {
    const auto start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    const FlowGraph graph = BuildCallFlow(*database, CheckConfiguration(*database));
    const RenderedGraph svg = renderer.Render(CallFlowToDot(graph), "svg");
    cpu.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!svg.ok()) {
      std::fprintf(stderr, "%s\n", svg.error.c_str());
      return 1;
    }
    nodes = graph.nodes.size();
    bytes = svg.bytes.size();
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  std::printf(
      "call flow, 40 menus in use (%zu nodes, %zu-byte SVG), check + graph + layout + SVG: CPU median %.1f ms, "
      "wall median %.1f ms, best %.1f ms (target < 200 ms)\n",
      nodes, bytes, cpu[cpu.size() / 2], wall[wall.size() / 2], wall.front());
  return 0;
}
