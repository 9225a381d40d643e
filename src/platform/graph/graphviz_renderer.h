#pragma once
// Lays out a graph written in DOT and renders it (SVG, PNG) with the Graphviz C library. The core
// builds the graph as data and text; only this adapter knows the library.

#include <string>
#include <string_view>

struct GVC_s;

namespace quillon {

struct RenderedGraph {
  std::string bytes;  // the picture; empty on failure
  std::string error;  // empty on success; otherwise what went wrong (Russian, for the user)
  bool ok() const { return error.empty(); }
};

class GraphvizRenderer {
 public:
  GraphvizRenderer();
  ~GraphvizRenderer();
  GraphvizRenderer(const GraphvizRenderer&) = delete;
  GraphvizRenderer& operator=(const GraphvizRenderer&) = delete;

  // format: "svg" or "png" (any output format the library's plugins know). "dot" gives the laid-out
  // graph with positions.
  RenderedGraph Render(const std::string& dot, std::string_view format) const;

 private:
  GVC_s* context_;
};

}  // namespace quillon
