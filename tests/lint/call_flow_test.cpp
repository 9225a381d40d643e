// The call-flow graph as data: nodes and labelled edges of the flow fixture, and its DOT text.

#include "schema/call_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "lint_fixture.h"
#include "schema/call_flow_dot.h"
#include "schema/configuration_check.h"

namespace quillon::test {
namespace {

using K = FlowNodeKind;
using NodeRow = std::tuple<std::string, FlowNodeKind, std::string, bool, bool>;  // id, kind, label, reachable, flagged
using EdgeRow = std::tuple<std::string, std::string, std::string, bool>;         // from, to, label, fallback

// Keeps the graph's own node order, so the comparison checks order as well as content.
std::vector<NodeRow> Nodes(const FlowGraph& graph) {
  std::vector<NodeRow> rows;
  for (const FlowNode& n : graph.nodes) rows.emplace_back(n.id, n.kind, n.label, n.reachable, n.flagged);
  return rows;
}

// Sorted, so the test does not depend on the order in which BuildCallFlow adds edges; the expected
// list is sorted the same way.
std::vector<EdgeRow> Edges(const FlowGraph& graph) {
  std::vector<EdgeRow> rows;
  for (const FlowEdge& e : graph.edges) rows.emplace_back(e.from, e.to, e.label, e.fallback);
  std::sort(rows.begin(), rows.end());
  return rows;
}

TEST(CallFlow, FixtureGraphAsData) {
  LintFolder folder;
  const auto database = MakeFlowDatabase(folder.Path() / "flow.qcf");
  // The graph takes the check's findings, which set the flagged marks on nodes.
  const FlowGraph graph = BuildCallFlow(*database, CheckConfiguration(*database));

  // Entry node labels hold the line and the time mode on two lines. Menu labels add the
  // description and, after the note sign, the sound file.
  const std::vector<NodeRow> nodes{
      {"line1.day", K::Entry, "общее/линия 1\nдень", true, false},
      {"line1.night", K::Entry, "общее/линия 1\nночь", true, false},
      {"line1.dayoff", K::Entry, "общее/линия 1\nвыходной", true, false},
      {"menu0", K::Menu, "меню 0\nПриветствие\n♪ hello.wav", true, false},
      {"menu1", K::Menu, "меню 1\nОтделы\n♪ dept.wav", true, false},
      {"menu2", K::Menu, "меню 2\nСклад\n♪ store.wav", true, false},
      {"menu3", K::Menu, "меню 3\nНочь\n♪ night.wav", true, false},
      {"menu4", K::Menu, "меню 4\nСтарое", false, true},  // reached by nothing: apart, and marked
      {"operator", K::Operator, "Оператор", true, false},
      {"xfer.250", K::Transfer, "Перевод на 250", true, false},
      {"mailbox.201", K::Mailbox, "Сообщение в ящик 201", true, false},
      {"top", K::Return, "Стартовое меню", true, false},
      {"hangup", K::HangUp, "Разъединение", true, false},
  };
  EXPECT_EQ(Nodes(graph), nodes);

  // menu0 has an edge to itself for the "*" key, labelled as a repeat.
  std::vector<EdgeRow> edges{
      {"line1.day", "menu0", "", false},
      {"line1.night", "menu3", "", false},
      {"line1.dayoff", "menu3", "", false},
      {"menu0", "operator", "таймаут: оператор", false},
      {"menu0", "menu1", "1: меню", false},
      {"menu0", "xfer.250", "2: перевод", false},
      {"menu0", "mailbox.201", "3: сообщение", false},
      {"menu0", "menu0", "*: повтор", false},
      {"menu1", "menu2", "1: меню", false},
      {"menu1", "top", "#: в начало", false},
      {"menu2", "hangup", "факс: разъединить", false},
      {"menu3", "mailbox.201", "таймаут: сообщение", false},
      {"menu4", "hangup", "1: разъединить", false},
  };
  // Each of the five menus sends every failure case to menu0, so each gets one fallback edge
  // labelled as all failures rather than a list of cases.
  for (const char* menu : {"menu0", "menu1", "menu2", "menu3", "menu4"})
    edges.emplace_back(menu, "menu0", "все сбои", true);
  std::sort(edges.begin(), edges.end());
  EXPECT_EQ(Edges(graph), edges);

  // Apart from the label, each edge keeps its key and action values; the edge for key "2" carries
  // action "21".
  const std::vector<FlowEdge> fromMenu0 = graph.EdgesFrom("menu0");
  const auto transfer =
      std::find_if(fromMenu0.begin(), fromMenu0.end(), [](const FlowEdge& e) { return e.key == "2"; });
  ASSERT_NE(transfer, fromMenu0.end());
  EXPECT_EQ(transfer->action, "21");
  EXPECT_EQ(graph.Node("menu3")->table, "MENU(3)");
  EXPECT_EQ(graph.Node("menu3")->menu, 3);
}

// Setting the busy and no-answer menus of MENU(1) to 3 splits its fallbacks between two targets.
// Fallback edges are grouped by target, with the names of their cases joined by newlines.
TEST(CallFlow, FallbacksToDifferentMenusAreNamedAndMissingMenusMarked) {
  LintFolder folder;
  const auto database = MakeFaultyDatabase(folder.Path() / "faulty.qcf");
  ASSERT_TRUE(database->FindTable("MENU(1)")->FindRecord("MenuBusy")->SetValue("3"));
  ASSERT_TRUE(database->FindTable("MENU(1)")->FindRecord("MenuNA")->SetValue("3"));
  const FlowGraph graph = BuildCallFlow(*database, CheckConfiguration(*database));

  // A reference to a menu id that has no node becomes a Missing node under this id, and it is
  // flagged.
  const FlowNode* missing = graph.Node("nomenu.45");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->kind, FlowNodeKind::Missing);
  EXPECT_TRUE(missing->flagged);
  EXPECT_TRUE(graph.Node("menu1")->flagged);
  EXPECT_TRUE(graph.Node("line1.night")->flagged);     // no night operator
  EXPECT_TRUE(graph.Node("line1.holiday0")->flagged);  // holiday 0 starts in an empty menu
  EXPECT_FALSE(graph.Node("line1.dayoff")->flagged);
  // The label of a menu that is reached but never configured has only its number, with no
  // description or sound.
  EXPECT_EQ(graph.Node("menu7")->label, "меню 7");  // reachable though never configured

  // Only the fallback edges of menu1 are kept; key edges are ignored.
  std::vector<EdgeRow> fallbacks;
  for (const FlowEdge& e : graph.EdgesFrom("menu1")) {
    if (e.fallback) fallbacks.emplace_back(e.from, e.to, e.label, e.fallback);
  }
  const std::vector<EdgeRow> expected{
      {"menu1", "menu0",
       "ошибка ввода\nошибка набора\nабонент с ящиком занят\nабонент с ящиком не отвечает\n"
       "оператор занят\nоператор не отвечает",
       true},
      {"menu1", "menu3", "абонент занят\nабонент не отвечает", true},
  };
  // menu3 receives the two cases set above, and every other case stays on menu0.
  EXPECT_EQ(fallbacks, expected);
}

TEST(CallFlow, DotKeepsIdsClustersUnreachableMenusAndEscapes) {
  LintFolder folder;
  auto database = MakeFlowDatabase(folder.Path() / "flow.qcf");
  // The description contains both a quote and a backslash, to test DOT escaping.
  ASSERT_TRUE(database->FindTable("MENU(0)")->FindRecord("Desc")->SetValue("Зал \"А\" \\ касса"));
  const std::string dot = CallFlowToDot(BuildCallFlow(*database, CheckConfiguration(*database)));
  // rfind with position 0 checks that the text starts with this header.
  EXPECT_EQ(dot.rfind("digraph call_flow {\n", 0), 0u);
  EXPECT_NE(dot.find("\"menu0\" [id=\"menu0\", shape=box"), std::string::npos);
  // In the output a quote becomes \" and a backslash becomes \\, and each line break of the label
  // is written as \n.
  EXPECT_NE(dot.find("label=\"меню 0\\nЗал \\\"А\\\" \\\\ касса\\n♪ hello.wav\""), std::string::npos) << dot;
  const std::size_t cluster = dot.find("subgraph cluster_unreachable {");
  ASSERT_NE(cluster, std::string::npos);
  // menu4's node appears after the cluster of unreachable menus opens.
  EXPECT_GT(dot.find("\"menu4\" [id=\"menu4\""), cluster);
  // This is the colour expected for flagged nodes.
  EXPECT_NE(dot.find("color=\"#d00000\""), std::string::npos);
  EXPECT_NE(dot.find("\"menu0\" -> \"xfer.250\" [label=\"2: перевод\"];"), std::string::npos);
}

// MenuOfNodeId returns -1 for a bare "menu", for a non-digit suffix, for ids of other node kinds
// and for "menu12345".
TEST(CallFlow, MenuNodeIds) {
  EXPECT_EQ(MenuNodeId(12), "menu12");
  const std::vector<std::pair<std::string, int>> cases{{"menu0", 0},  {"menu39", 39},    {"menu", -1},
                                                       {"menux", -1}, {"line1.day", -1}, {"menu12345", -1}};
  for (const auto& [id, menu] : cases) EXPECT_EQ(MenuOfNodeId(id), menu) << id;
}

}  // namespace
}  // namespace quillon::test
