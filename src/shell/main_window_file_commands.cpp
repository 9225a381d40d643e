// The settings-file commands: New, Open, Save, Save As, Exit and the query on closing.
#include "shell/main_window.h"

namespace quillon {

void Tfrm_main::New() {}

void Tfrm_main::Open() {}

void Tfrm_main::Save() {}

void Tfrm_main::SaveAs() {}

void Tfrm_main::Exit() { close(); }

}  // namespace quillon
