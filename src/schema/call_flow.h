#pragma once
// The call flow of a database as plain data: where each line answers in each mode, the menus a caller
// can reach with what each key does there, and where calls end (transfers, mailboxes, hang-ups). Menus
// that are configured but reached by nothing are kept apart. Drawing it is someone else's job.

#include <string>
#include <string_view>
#include <vector>

#include "schema/configuration_check.h"
#include "schema/database.h"

namespace quillon {

enum class FlowNodeKind {
  Entry,         // a line (timetable) in one mode: day, night, day off, a holiday
  Menu,          // a voice menu
  Operator,      // transfer to the operator of the period
  Transfer,      // transfer to a number (fixed, given by the caller, the last one again)
  Mailbox,       // leave a message
  ReadMessages,  // listen to a mailbox
  HangUp,
  Dial,     // dial a string
  Return,   // back to the previous or the first menu
  Missing,  // a menu number the configuration does not have
};

struct FlowNode {
  std::string id;  // also the element id in a rendered picture: "menu3", "line1.night"
  FlowNodeKind kind = FlowNodeKind::Menu;
  std::string label;  // lines separated by "\n"
  int menu = -1;      // the menu's number for a menu node
  std::string table;  // the table behind the node (menus, timetables); empty for end nodes
  bool reachable = true;
  bool flagged = false;  // the configuration check found something here
};

struct FlowEdge {
  std::string from;
  std::string to;
  std::string key;     // "1", "*", "#", "таймаут", "факс"; empty for entries and fallbacks
  std::string action;  // the action code ("21"); empty for entries and fallbacks
  std::string label;   // "1: перевод"; fallbacks name their events
  bool fallback = false;
};

struct FlowGraph {
  std::vector<FlowNode> nodes;
  std::vector<FlowEdge> edges;

  const FlowNode* Node(std::string_view id) const;
  std::vector<FlowEdge> EdgesFrom(std::string_view id) const;
};

// findings mark the nodes of their tables (pass CheckConfiguration's result, or nothing).
FlowGraph BuildCallFlow(const Database& database, const std::vector<Finding>& findings = {});

// "menu3"; and back: the menu number of a menu node's id, -1 for any other id.
std::string MenuNodeId(int menu);
int MenuOfNodeId(std::string_view id);

}  // namespace quillon
