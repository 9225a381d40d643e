#pragma once
// The editor pages the main window hosts: made once, and lent (Views) to every database the window
// assembles or opens.

#include <memory>

#include "model/editor_page.h"

namespace quillon {

class Tfrm_main;

class EditorPageSet {
 public:
  virtual ~EditorPageSet() = default;
  virtual EditorViews Views() const = 0;
};

// Makes every page as a hidden child of the window's editor area. The
// pages reach the window through it (tree selection, messages folder) and ask numbers with its
// number-entry box once the dialog boxes are attached.
std::unique_ptr<EditorPageSet> CreateEditorPages(Tfrm_main& window);

}  // namespace quillon
