/*
 * Turns DOT text into a picture through one Graphviz context held for the renderer's lifetime.
 * Render parses the text into a graph, lays it out with the dot engine, renders it into a library
 * buffer and copies that into the result. Every failure comes back as a user message in
 * RenderedGraph.error, with the library's own last message appended where one was kept.
 */
#include "platform/graph/graphviz_renderer.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <cstdlib>
#include <memory>

namespace quillon {
namespace {

struct GraphCloser {
  void operator()(Agraph_t* graph) const { agclose(graph); }
};

// The library's last kept message with trailing newlines and blanks stripped, or an empty string
// when there is none.
std::string LastLibraryError() {
  const char* text = aglasterr();  // a copy the caller frees; nothing when no error was kept
  if (!text) return {};
  std::string message(text);
  std::free(const_cast<char*>(text));
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

}  // namespace

GraphvizRenderer::GraphvizRenderer() : context_(gvContext()) {
  // Messages are kept for aglasterr() instead of going to stderr.
  agseterr(AGMAX);
}

GraphvizRenderer::~GraphvizRenderer() {
  gvFreeContext(context_);
}

RenderedGraph GraphvizRenderer::Render(const std::string& dot, std::string_view format) const {
  if (!context_) return {{}, "Библиотека раскладки графов недоступна"};
  std::unique_ptr<Agraph_t, GraphCloser> graph(agmemread(dot.c_str()));
  if (!graph) return {{}, "Описание схемы не разобрано: " + LastLibraryError()};
  if (gvLayout(context_, graph.get(), "dot") != 0) {
    return {{}, "Схему не удалось разложить: " + LastLibraryError()};
  }
  char* data = nullptr;
  unsigned int length = 0;
  const std::string formatName(format);
  const int rendered = gvRenderData(context_, graph.get(), formatName.c_str(), &data, &length);
  RenderedGraph result;
  // A zero return that still hands back no buffer is reported as an unsupported format too.
  if (rendered == 0 && data) {
    result.bytes.assign(data, length);
  } else {
    result.error = "Формат «" + formatName + "» не поддерживается";
  }
  if (data) gvFreeRenderData(data);
  // The layout is freed while the graph still exists; the unique_ptr closes the graph only on
  // return.
  gvFreeLayout(context_, graph.get());
  return result;
}

}  // namespace quillon
