/*
 * Writes a FlowGraph as a DOT digraph laid out left to right: shared font settings first, then
 * every reachable node, then the unreachable menus inside a cluster, then all edges. Quoted
 * escapes every id and label, and NodeStyle maps a node's kind, reachability and flag to a shape
 * and colours.
 */
#include "schema/call_flow_dot.h"

#include <sstream>

namespace quillon {
namespace {

// Escapes quotes and backslashes and turns newlines into DOT's \n line break; all other bytes,
// UTF-8 text included, pass unchanged.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string NodeStyle(const FlowNode& node) {
  std::string style;
  switch (node.kind) {
    case FlowNodeKind::Entry:
      style = "shape=oval, style=filled, fillcolor=\"#dde8f7\"";
      break;
    case FlowNodeKind::Menu:
      style = node.reachable ? "shape=box, style=filled, fillcolor=\"#ffffff\""
                             : "shape=box, style=filled, fillcolor=\"#e4e4e4\", color=\"#909090\", "
                               "fontcolor=\"#707070\"";
      break;
    case FlowNodeKind::HangUp:
      style = "shape=octagon, style=filled, fillcolor=\"#f2f2f2\"";
      break;
    case FlowNodeKind::Missing:
      style = "shape=box, style=\"dashed\"";
      break;
    // Operator, Transfer, Mailbox, ReadMessages, Dial and Return end points share the rounded
    // style.
    default:
      style = "shape=box, style=\"rounded,filled\", fillcolor=\"#eef6e8\"";
      break;
  }
  // Appended last, so the red border follows the grey one of an unreachable menu.
  if (node.flagged) style += ", color=\"#d00000\", fontcolor=\"#d00000\", penwidth=2";
  return style;
}

void WriteNode(std::ostream& out, const FlowNode& node, const char* indent) {
  // The id attribute repeats the node name so the id survives into rendered output.
  out << indent << Quoted(node.id) << " [id=" << Quoted(node.id) << ", " << NodeStyle(node)
      << ", label=" << Quoted(node.label) << "];\n";
}

}  // namespace

std::string CallFlowToDot(const FlowGraph& graph) {
  std::ostringstream out;
  out << "digraph call_flow {\n"
         "  graph [rankdir=LR, fontname=\"DejaVu Sans\", fontsize=10, nodesep=0.25, ranksep=0.5];\n"
         "  node [fontname=\"DejaVu Sans\", fontsize=10, margin=\"0.12,0.04\"];\n"
         "  edge [fontname=\"DejaVu Sans\", fontsize=9, color=\"#404040\"];\n";
  // FlowNode defaults reachable to true and only menu nodes take it from the routes, so only menus
  // end up in the cluster.
  bool anyUnreachable = false;
  for (const FlowNode& node : graph.nodes) {
    if (node.reachable) {
      WriteNode(out, node, "  ");
    } else {
      anyUnreachable = true;
    }
  }
  if (anyUnreachable) {
    // A subgraph whose name starts with "cluster" is drawn as a framed box; it is written only
    // when it has members.
    out << "  subgraph cluster_unreachable {\n"
           "    label=\"Недостижимые меню\"; style=filled; color=\"#f4f4f4\"; fontcolor=\"#707070\";\n";
    for (const FlowNode& node : graph.nodes) {
      if (!node.reachable) WriteNode(out, node, "    ");
    }
    out << "  }\n";
  }
  // Edges follow all nodes; fallback edges are dashed and grey.
  for (const FlowEdge& edge : graph.edges) {
    out << "  " << Quoted(edge.from) << " -> " << Quoted(edge.to) << " [label=" << Quoted(edge.label);
    if (edge.fallback) out << ", style=dashed, color=\"#909090\", fontcolor=\"#707070\"";
    out << "];\n";
  }
  out << "}\n";
  return out.str();
}

}  // namespace quillon
