#pragma once
// The editor page that shows one table. The GUI owns the pages; a table only points at one. The schema
// picks a page by its kind, because the core cannot name the GUI's classes.

#include <any>

namespace quillon {

class KT_TABLE;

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

// The page of each kind, installed by the GUI at start-up; nothing when no GUI runs (the command line,
// tests). A new table starts with the page of kind Empty.
TableEditorPage* EditorPageFor(EditorPageKind kind);
void SetEditorPageFor(EditorPageKind kind, TableEditorPage* page);

}  // namespace quillon
