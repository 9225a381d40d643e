#pragma once
// The user-prompt boundary of the core. The model and the device link never show a window themselves:
// they ask this interface, which the GUI implements with its dialog boxes and tests and the command line
// implement with scripted answers.

#include <optional>
#include <string>

namespace quillon {

// Modal results, numbered as the dialog boxes return them.
enum class ModalResult : int {
  None = 0,
  Ok = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7,
  NoToAll = 9,
  YesToAll = 10,
};

class UserPrompt {
 public:
  virtual ~UserPrompt() = default;

  // A message box with one OK button (value and record errors).
  virtual void ShowMessage(const std::string& text) = 0;
  // The error box with "Остановить", "Повторить" and "Пропустить": Abort, Retry or Ignore.
  virtual ModalResult ShowErrorAbortRetryIgnore(const std::string& text) = 0;
  // The same box with "Пропустить" disabled: Abort or Retry.
  virtual ModalResult ShowErrorAbortRetry(const std::string& text) = 0;
  // An error box with only an OK button, caption "Ошибка" (port not found, cannot open the port ...).
  virtual void ShowError(const std::string& text) = 0;
  // The query box: Yes, No or Cancel.
  virtual ModalResult ShowQuery(const std::string& text) = 0;
  // The query-all box: Yes, No, YesToAll, NoToAll or Cancel.
  virtual ModalResult ShowQueryAll(const std::string& text) = 0;
  // The text-entry box with a caption, a label and an initial text; nothing when cancelled.
  // The answer is trimmed of leading and trailing blanks.
  virtual std::optional<std::string> AskText(const std::string& caption, const std::string& label,
                                             const std::string& initial) = 0;
};

// Shows nothing and answers Cancel/Abort: for headless code and for checks that must stay quiet.
class SilentPrompt final : public UserPrompt {
 public:
  void ShowMessage(const std::string&) override {}
  ModalResult ShowErrorAbortRetryIgnore(const std::string&) override { return ModalResult::Abort; }
  ModalResult ShowErrorAbortRetry(const std::string&) override { return ModalResult::Abort; }
  void ShowError(const std::string&) override {}
  ModalResult ShowQuery(const std::string&) override { return ModalResult::Cancel; }
  ModalResult ShowQueryAll(const std::string&) override { return ModalResult::Cancel; }
  std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

// The prompt of code that was given none: discards messages and answers Cancel/Abort, so headless code
// never blocks on a window. Shared, since a SilentPrompt holds nothing.
UserPrompt& NoPrompt();

}  // namespace quillon
