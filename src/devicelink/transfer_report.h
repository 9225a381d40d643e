#pragma once
// Where the device link shows what it is doing. The transfer window implements it with its grid, its
// status bar and its firmware panel; the command line prints to stderr. Every operation has a silent
// default so an implementation overrides only what it shows; a plain TransferReport shows nothing.

#include <string>

namespace quillon {

class TransferReport {
 public:
  virtual ~TransferReport() = default;

  // Status bar panels 0 (link kind), 1 (what is going on) and 2 (entry counter "3/12").
  virtual void SetStatusText(int panel, const std::string& text) { (void)panel, (void)text; }
  // The run moved to entry index (0-based) of the transfer list.
  virtual void SelectEntry(int index) { (void)index; }
  // The status column of an entry: "OK", "Ошибка" or "Пропущено".
  virtual void SetEntryStatus(int index, const std::string& text) { (void)index, (void)text; }
  // The firmware panel: its text and its progress bar (0..100).
  virtual void SetProgramText(const std::string& text) { (void)text; }
  virtual void SetProgramProgress(int percent) { (void)percent; }
};

}  // namespace quillon
