/*
 * Keeps one process-wide page pointer per kind in a function-local array that starts empty on
 * first use. at() throws std::out_of_range for a kind outside the enumeration.
 */
#include "model/editor_page.h"

#include <array>

namespace quillon {
namespace {

constexpr std::size_t kKindCount = static_cast<std::size_t>(EditorPageKind::Mailbox) + 1;

std::array<TableEditorPage*, kKindCount>& Pages() {
  static std::array<TableEditorPage*, kKindCount> pages{};
  return pages;
}

}  // namespace

TableEditorPage* EditorPageFor(EditorPageKind kind) {
  return Pages().at(static_cast<std::size_t>(kind));
}

void SetEditorPageFor(EditorPageKind kind, TableEditorPage* page) {
  Pages().at(static_cast<std::size_t>(kind)) = page;
}

}  // namespace quillon
