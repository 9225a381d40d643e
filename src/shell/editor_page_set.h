#pragma once
// The editor pages the main window hosts: made once, before any database is assembled (the schema
// gives each table the page registered for its kind at that moment), and registered by kind.

#include <memory>

namespace quillon {

class Tfrm_main;

class EditorPageSet {
 public:
  virtual ~EditorPageSet() = default;
};

// Makes every page as a hidden child of the window's editor area and registers it for its kind. The
// pages reach the window through it (tree selection, messages folder) and ask numbers with its
// number-entry box once the dialog boxes are attached.
std::unique_ptr<EditorPageSet> CreateEditorPages(Tfrm_main& window);

}  // namespace quillon
