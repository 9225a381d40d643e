#pragma once
// The call flow in the DOT language, ready for a graph layout program: entries on the left, menus
// as boxes, end points as grey rounded boxes, menus reached by nothing in a grey side cluster, nodes
// with findings in red. Every node carries its id, so a rendered SVG can be mapped back to menus.

#include <string>

#include "schema/call_flow.h"

namespace quillon {

std::string CallFlowToDot(const FlowGraph& graph);

}  // namespace quillon
