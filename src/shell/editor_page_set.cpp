#include "shell/editor_page_set.h"

#include <QLineEdit>
#include <algorithm>
#include <filesystem>
#include <limits>

#include "editors/editor_context.h"
#include "editors/editor_pages.h"
#include "editors/number_entry.h"
#include "shell/dialog_boxes.h"
#include "shell/main_window.h"
#include "shell/number_entry_dialog.h"

namespace quillon {
namespace {

class MainWindowContext final : public EditorContext {
 public:
  explicit MainWindowContext(Tfrm_main& window) : window_(window) {}

  void SelectTable(KT_TABLE& table) override { window_.SelectTable(table); }
  std::string MessagesFolder() const override { return window_.MessagesFolder().string(); }
  void RefreshTree() override { window_.RefreshTree(); }
  const DeviceConfiguration& Configuration() const override { return window_.Configuration(); }
  UserPrompt& Prompt() const override { return window_.Prompt(); }

  // Starts where the user last took a voice file from (when that folder still exists) and remembers
  // the folder of the file taken.
  std::optional<std::string> ChooseVoiceFile(QWidget* parent, const std::string& initialFolder) override {
    const std::filesystem::path remembered = window_.Memory().VoiceFolder();
    std::error_code error;
    const bool useRemembered = !remembered.empty() && std::filesystem::is_directory(remembered, error);
    std::optional<std::string> chosen =
        EditorContext::ChooseVoiceFile(parent, useRemembered ? remembered.string() : initialFolder);
    if (chosen && !chosen->empty()) window_.Memory().RememberVoiceFolder(std::filesystem::path(*chosen).parent_path());
    return chosen;
  }

 private:
  Tfrm_main& window_;
};

int ToInt(long long value) {
  return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The combination dialog asks its parameters with the shared number box. The box starts from the
// up-down control's position: the number left in the edit by the last question, kept within the new
// range (a text that is not a number counts as the minimum).
class NumberBoxEntry final : public NumberEntry {
 public:
  explicit NumberBoxEntry(Tfrm_main& window) : window_(window) {}

  std::optional<std::string> AskNumber(const std::string& question, long long minimum, long long maximum,
                                       int maxDigits) override {
    DialogBoxes* dialogs = window_.AttachedDialogs();
    if (!dialogs || !dialogs->frm_spec1) return std::nullopt;
    Tfrm_spec1& box = *dialogs->frm_spec1;
    box.ud1->SetRange(ToInt(minimum), ToInt(maximum));
    box.ud1->Step(0);
    return box.AskNumber(question, ToInt(minimum), ToInt(maximum), maxDigits, box.me1->text().toStdString());
  }

 private:
  Tfrm_main& window_;
};

class WindowEditorPages final : public EditorPageSet {
 public:
  explicit WindowEditorPages(Tfrm_main& window)
      : context_(window), numberEntry_(window), pages_(window.pnl_editor, context_, numberEntry_) {}

  EditorViews Views() const override { return pages_.Views(); }

 private:
  MainWindowContext context_;
  NumberBoxEntry numberEntry_;
  EditorPages pages_;
};

}  // namespace

std::unique_ptr<EditorPageSet> CreateEditorPages(Tfrm_main& window) {
  return std::make_unique<WindowEditorPages>(window);
}

}  // namespace quillon
