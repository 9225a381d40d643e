#pragma once
// The user prompt of the running program: the core's questions and messages shown in the shared
// dialog boxes, modal over the main window.

#include "model/user_prompt.h"

class QWidget;

namespace quillon {

struct DialogBoxes;

class GuiPrompt final : public UserPrompt {
 public:
  GuiPrompt(QWidget* owner, DialogBoxes& dialogs) : owner_(owner), dialogs_(dialogs) {}

  void ShowMessage(const std::string& text) override;
  ModalResult ShowErrorAbortRetryIgnore(const std::string& text) override;
  ModalResult ShowErrorAbortRetry(const std::string& text) override;
  void ShowError(const std::string& text) override;
  ModalResult ShowQuery(const std::string& text) override;
  ModalResult ShowQueryAll(const std::string& text) override;
  std::optional<std::string> AskText(const std::string& caption, const std::string& label,
                                     const std::string& initial) override;

 private:
  QWidget* owner_;
  DialogBoxes& dialogs_;
};

}  // namespace quillon
