#pragma once
// The model never touches widgets. A table that is shown in the database tree tells this observer (the
// main window) what to redraw; the observer maps tables to its own tree items.

namespace quillon {

class KT_TABLE;

class TreeObserver {
 public:
  virtual ~TreeObserver() = default;
  // The table's state (State()) or image (ImageIndex()) must be shown again.
  virtual void StateImageChanged(KT_TABLE& table) = 0;
  // The table's caption (GetDescription()) must be shown again.
  virtual void CaptionChanged(KT_TABLE& table) = 0;
  // The root ended up in a state above "marked": the database counts as not saved.
  virtual void RootModified(KT_TABLE& root) = 0;
};

}  // namespace quillon
