/*
 * Turns a database into a FlowGraph of nodes and edges: CallRoutes supplies the line entries, the
 * menus, their reachability and their links, and FlowBuilder walks them in a fixed order. Entry
 * nodes come first, then a node for every menu that is reachable or configured, then the key and
 * fallback edges of each menu that got a node, and last the shared end nodes collected in ends_.
 * Findings mark nodes by the name of their table. MenuNodeId and MenuOfNodeId fix the "menuN" id
 * form that lets a picture be mapped back to menus.
 */
#include "schema/call_flow.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>

#include "schema/call_routes.h"

namespace quillon {
namespace {

// How an action code is drawn: the verb shown on its edge after the key, and the kind of end node
// it leads to. Codes not listed here, such as the ignore code, get no edge at all.
struct ActionShape {
  std::string_view code;
  std::string_view verb;  // on the edge, after the key
  FlowNodeKind kind;
};

const std::vector<ActionShape>& ActionShapes() {
  static const std::vector<ActionShape> shapes{
      {action::kHangUp, "разъединить", FlowNodeKind::HangUp},
      {action::kBadInput, "ошибка ввода", FlowNodeKind::Menu},
      {action::kOperator, "оператор", FlowNodeKind::Operator},
      {action::kToMenu, "меню", FlowNodeKind::Menu},
      {action::kRepeat, "повтор", FlowNodeKind::Menu},
      {action::kBack, "назад", FlowNodeKind::Return},
      {action::kTop, "в начало", FlowNodeKind::Return},
      {action::kTransferCaller, "перевод", FlowNodeKind::Transfer},
      {action::kTransferFixed, "перевод", FlowNodeKind::Transfer},
      {action::kTransferRepeat, "повтор перевода", FlowNodeKind::Transfer},
      {action::kMessageCaller, "сообщение", FlowNodeKind::Mailbox},
      {action::kMessageFixed, "сообщение", FlowNodeKind::Mailbox},
      {action::kMessageLast, "сообщение", FlowNodeKind::Mailbox},
      {action::kReadCaller, "прослушать", FlowNodeKind::ReadMessages},
      {action::kReadFixed, "прослушать", FlowNodeKind::ReadMessages},
      {action::kDial, "набор", FlowNodeKind::Dial},
  };
  return shapes;
}

// Linear search over the table; nullptr for a code not listed, including a stored value shorter
// than two characters.
const ActionShape* ShapeOf(const std::string& code) {
  for (const ActionShape& shape : ActionShapes()) {
    if (shape.code == code) return &shape;
  }
  return nullptr;
}

// Fixed-number actions with an empty argument show a placeholder in the label instead of nothing.
std::string NumberOrUnset(const std::string& number) {
  return number.empty() ? "(номер не задан)" : number;
}

// The end node an action leads to: id and label.
std::pair<std::string, std::string> EndNode(const std::string& code, const std::string& argument) {
  if (code == action::kHangUp) return {"hangup", "Разъединение"};
  if (code == action::kOperator) return {"operator", "Оператор"};
  if (code == action::kBack) return {"back", "Предыдущее меню"};
  if (code == action::kTop) return {"top", "Стартовое меню"};
  if (code == action::kTransferCaller) return {"xfer.caller", "Перевод на номер,\nнабранный звонящим"};
  // Ids built from the argument make every action with the same fixed number share one end node:
  // two keys transferring to 205 both point at "xfer.205". An empty argument gives the id "xfer.".
  if (code == action::kTransferFixed) return {"xfer." + argument, "Перевод на " + NumberOrUnset(argument)};
  if (code == action::kTransferRepeat) return {"xfer.repeat", "Повтор перевода"};
  if (code == action::kMessageCaller) return {"mailbox.caller", "Сообщение в ящик,\nнабранный звонящим"};
  if (code == action::kMessageFixed) return {"mailbox." + argument, "Сообщение в ящик " + NumberOrUnset(argument)};
  if (code == action::kMessageLast) return {"mailbox.last", "Сообщение на номер\nпоследнего перевода"};
  if (code == action::kReadCaller) return {"read.caller", "Прослушать ящик,\nнабранный звонящим"};
  if (code == action::kReadFixed) return {"read." + argument, "Прослушать ящик " + NumberOrUnset(argument)};
  // Reached by the dial code and by any listed code not matched above; go-to-menu, repeat and
  // bad-input never get here, because AddMenuEdges draws them as edges to menus.
  return {"dial." + argument, "Набор " + NumberOrUnset(argument)};
}

// Holds the graph under construction; end nodes wait in ends_ until Build appends them, so in
// nodes they follow every entry and menu node.
class FlowBuilder {
 public:
  FlowBuilder(const Database& database, const std::vector<Finding>& findings)
      : routes_(database), findings_(findings) {}

  // Menu edges are added only after every menu node exists, because graph_.Node decides which
  // menus have a node. graph_ is moved out at the end, so each builder yields one graph.
  FlowGraph Build() {
    for (const CallEntry& entry : routes_.Entries()) AddEntry(entry);
    for (int j = 0; j < routes_.MenuCount(); ++j) {
      if (routes_.MenuReachable(j) || routes_.MenuConfigured(j)) AddMenu(j);
    }
    for (int j = 0; j < routes_.MenuCount(); ++j) {
      if (graph_.Node(MenuNodeId(j))) AddMenuEdges(j);
    }
    for (FlowNode& node : ends_) graph_.nodes.push_back(std::move(node));
    return std::move(graph_);
  }

 private:
  // True when any finding names this table and, if fields is non-empty, one of those fields; an
  // empty set matches every finding of the table.
  bool Flagged(const std::string& table, const std::set<std::string>& fields) const {
    return std::any_of(findings_.begin(), findings_.end(),
                       [&](const Finding& f) { return f.table == table && (fields.empty() || fields.count(f.field)); });
  }

  void AddEntry(const CallEntry& entry) {
    const std::string table = entry.timetable->GetName();
    // The line number is the text between the first '(' and the last character of the table name:
    // a name ending in "(1)" gives "1".
    std::string line = table.substr(table.find('(') + 1);
    line.pop_back();
    // The mode part of the id: "DayMenu" gives "Day", and a holiday adds its index, so
    // "HolidayMenu[3]" becomes "Holiday3", lower-cased to "holiday3"; with line "1" the id is
    // "line1.holiday3".
    std::string mode = entry.menuField.substr(0, entry.menuField.find("Menu"));
    if (mode == "Holiday") mode += entry.menuField.substr(entry.menuField.find('[') + 1, 1);
    std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char c) { return std::tolower(c); });
    FlowNode node;
    node.id = "line" + line + "." + mode;
    node.kind = FlowNodeKind::Entry;
    node.label = entry.timetable->GetDescription() + "\n" + entry.mode;
    node.table = table;
    // The entry is marked for findings on its menu and operator fields; the day entry also takes
    // the working-day start and end of days 1..7, where the inverted-workday warning lands.
    std::set<std::string> fields{entry.menuField, entry.operatorField};
    if (entry.menuField == "DayMenu") {
      for (int d = 1; d <= 7; ++d) {
        fields.insert("DayStart[" + std::to_string(d) + "]");
        fields.insert("DayEnd[" + std::to_string(d) + "]");
      }
    }
    node.flagged = Flagged(table, fields);
    graph_.nodes.push_back(node);
    // An entry edge has no key, code or label; a menu number outside the configuration leads to a
    // Missing node.
    AddEdgeTo(node.id, entry.menu, {}, {}, {}, false);
  }

  void AddMenu(int j) {
    const KT_TABLE& menu = *routes_.Menu(j);
    FlowNode node;
    node.id = MenuNodeId(j);
    node.kind = FlowNodeKind::Menu;
    node.menu = j;
    node.table = menu.GetName();
    node.label = "меню " + std::to_string(j);
    const KT_RECORD* desc = menu.FindRecord("Desc");
    // The label grows line by line: the menu number, then the description when it has text, then
    // the greeting file.
    if (desc && !desc->GetDisplayText().empty()) node.label += "\n" + desc->GetDisplayText();
    const std::string file = FieldValue(menu, "Message");
    // The greeting line is added only when Message holds a file, neither empty nor "-".
    if (!IsNoNumber(file)) node.label += "\n♪ " + file;
    node.reachable = routes_.MenuReachable(j);
    // Any finding on the menu's table marks the menu.
    node.flagged = Flagged(node.table, {});
    graph_.nodes.push_back(std::move(node));
  }

  void AddMenuEdges(int j) {
    const KT_TABLE& menu = *routes_.Menu(j);
    const std::string from = MenuNodeId(j);
    for (const MenuEventField& event : MenuEventFields()) {
      const StoredAction stored = SplitAction(FieldValue(menu, event.field));
      const ActionShape* shape = ShapeOf(stored.code);
      if (!shape) continue;  // ignored events
      const std::string key(event.key);
      const std::string label = key + ": " + std::string(shape->verb);
      // Go-to-menu passes its argument as written, so an argument "7" (not two digits, number -1)
      // yields the node "nomenu.7" labelled with 7 rather than -1.
      if (stored.code == action::kToMenu) {
        AddEdgeTo(from, MenuNumberOf(stored.argument), key, stored.code, label, false, stored.argument);
      } else if (stored.code == action::kRepeat) {
        // Repeat draws a loop back to the same menu.
        AddEdgeTo(from, j, key, stored.code, label, false);
      } else if (stored.code == action::kBadInput) {
        // Bad input goes to the menu held in MenuBadInput, the same field the fallback edges read.
        AddEdgeTo(from, static_cast<int>(menu.FindRecord("MenuBadInput")->GetInt()), key, stored.code, label, false);
      } else if (stored.code == action::kDial && !DialMenuJumps(stored.argument).empty()) {
        for (int target : DialMenuJumps(stored.argument)) {
          AddEdgeTo(from, target, key, stored.code, label, false, std::to_string(target));
        }
      } else {
        // Every other action ends the call; AddEnd keeps one node per id, so repeated targets
        // share it.
        const auto [id, text] = EndNode(stored.code, stored.argument);
        AddEnd(id, shape->kind, text, false);
        graph_.edges.push_back({from, id, key, stored.code, label, false});
      }
    }
    AddFallbackEdges(j);
  }

  // The eight fallback menus drawn as one dashed edge per target menu.
  void AddFallbackEdges(int j) {
    // Ordered by target, so the edges come out by ascending menu number; the names keep the
    // FallbackFields order.
    std::map<int, std::vector<std::string>> byTarget;
    for (const MenuLink& link : routes_.Links(j)) {
      if (!link.fallback) continue;
      for (const FallbackField& fallback : FallbackFields()) {
        if (fallback.field == link.field) byTarget[link.to].emplace_back(fallback.name);
      }
    }
    for (const auto& [target, names] : byTarget) {
      std::string label;
      // When all eight fallback fields point at one menu, the edge says so in one line instead of
      // listing eight names.
      if (names.size() == FallbackFields().size()) {
        label = "все сбои";
      } else {
        for (const std::string& name : names) label += (label.empty() ? "" : "\n") + name;
      }
      AddEdgeTo(MenuNodeId(j), target, {}, {}, label, true);
    }
  }

  // Edge to a menu by number. For a number outside 0..MenuCount()-1 it adds, once, a flagged
  // Missing node "nomenu.N", where N is asWritten when given and else the number itself, e.g. -1
  // for an empty go-to argument.
  void AddEdgeTo(const std::string& from, int menu, const std::string& key, const std::string& code,
                 const std::string& label, bool fallback, const std::string& asWritten = {}) {
    std::string to = MenuNodeId(menu);
    if (!routes_.Menu(menu)) {
      const std::string number = asWritten.empty() ? std::to_string(menu) : asWritten;
      to = "nomenu." + number;
      AddEnd(to, FlowNodeKind::Missing, "Нет меню " + number, true);
    }
    graph_.edges.push_back({from, to, key, code, label, fallback});
  }

  void AddEnd(const std::string& id, FlowNodeKind kind, const std::string& label, bool flagged) {
    // Linear check by id; the first call for an id fixes its kind, label and flag.
    const bool known = std::any_of(ends_.begin(), ends_.end(), [&](const FlowNode& n) { return n.id == id; });
    if (known) return;
    FlowNode node;
    node.id = id;
    node.kind = kind;
    node.label = label;
    node.flagged = flagged;
    ends_.push_back(std::move(node));
  }

  CallRoutes routes_;
  // Held by reference: the findings must outlive the builder, which BuildCallFlow keeps within one
  // expression.
  const std::vector<Finding>& findings_;
  FlowGraph graph_;
  std::vector<FlowNode> ends_;
};

}  // namespace

// Linear search; the pointer is into nodes and is invalidated if nodes grows.
const FlowNode* FlowGraph::Node(std::string_view id) const {
  const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const FlowNode& n) { return n.id == id; });
  return found == nodes.end() ? nullptr : &*found;
}

// Returns copies, in edge order.
std::vector<FlowEdge> FlowGraph::EdgesFrom(std::string_view id) const {
  std::vector<FlowEdge> from;
  std::copy_if(edges.begin(), edges.end(), std::back_inserter(from), [&](const FlowEdge& e) { return e.from == id; });
  return from;
}

FlowGraph BuildCallFlow(const Database& database, const std::vector<Finding>& findings) {
  return FlowBuilder(database, findings).Build();
}

std::string MenuNodeId(int menu) {
  return "menu" + std::to_string(menu);
}

int MenuOfNodeId(std::string_view id) {
  // Accepts "menu" followed by one to three characters, all digits: "menu12" gives 12, while
  // "menu", "menu1234", "menuX" and "line1.day" give -1.
  if (!id.starts_with("menu") || id.size() == 4 || id.size() > 7) return -1;
  int number = 0;
  for (const char c : id.substr(4)) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace quillon
