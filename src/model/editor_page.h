#pragma once
// The editor page that shows one table. The GUI owns the pages; a table only points at one. The schema
// picks a page by its kind, because the core cannot name the GUI's classes.

#include <any>
#include <array>
#include <cstddef>

namespace quillon {

class KT_TABLE;
class ValueForm;

class TableEditorPage {
 public:
  virtual ~TableEditorPage() = default;
  // The page is about to be left: store what the user typed.
  virtual void LeavePage() = 0;
  // Hide the page and detach it from its parent control.
  virtual void HidePage() = 0;
  // Re-parent to parentControl when one is given, bring to front, show, and remember the context (the
  // main window when the tree shows the table).
  virtual void ShowPage(const std::any& parentControl, const std::any& context) = 0;
  // Fill the page's controls from the table.
  virtual void LoadObject(KT_TABLE& table) = 0;
};

enum class EditorPageKind { Empty, Base, ExtTable, SysParam, MsgTable, Timetable, Menu, Mailbox };

inline constexpr std::size_t kEditorPageKindCount = static_cast<std::size_t>(EditorPageKind::Mailbox) + 1;

// What the GUI lends a database it assembles: the page of each kind of table and the value form of
// every digit string (the special-combination editor). Nothing is lent where no window runs (the
// command line, most tests): then every pointer is null. Not owned; they must outlive the database.
struct EditorViews {
  std::array<TableEditorPage*, kEditorPageKindCount> pages{};
  ValueForm* codeForm = nullptr;

  TableEditorPage* PageFor(EditorPageKind kind) const { return pages[static_cast<std::size_t>(kind)]; }
};

}  // namespace quillon
