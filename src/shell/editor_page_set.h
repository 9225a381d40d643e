#pragma once
// The editor pages the main window hosts: made once, before any database is assembled (the schema
// gives each table the page registered for its kind at that moment), and registered by kind.

#include <memory>

class QWidget;

namespace quillon {

class EditorPageSet {
 public:
  virtual ~EditorPageSet() = default;
};

// Makes every page as a hidden child of editorArea and registers it for its kind.
std::unique_ptr<EditorPageSet> CreateEditorPages(QWidget* editorArea);

}  // namespace quillon
