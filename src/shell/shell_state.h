#pragma once
#include <cstdint>

namespace quillon {

// What the main window is doing; SetShellState derives every command's availability from it.
enum class ShellState : std::uint8_t {
  Clean = 0,       // a database is shown and saved
  Modified = 1,    // shown with unsaved changes
  NoDatabase = 2,  // nothing shown
  Busy = 3,        // a command runs
};

}  // namespace quillon
