#pragma once
// A user prompt for tests: records every text shown and answers from a script (default: the answers
// of a user who cancels).

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/user_prompt.h"

namespace quillon::testing {

class ScriptedPrompt : public UserPrompt {
 public:
  std::vector<std::string> messages;             // ShowMessage
  std::vector<std::string> errors;               // ShowError
  std::vector<std::string> questions;            // the query and abort/retry boxes, in order
  std::deque<ModalResult> answers;               // taken one per question; Cancel when empty
  std::deque<std::optional<std::string>> texts;  // taken one per AskText; nothing when empty

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  ModalResult ShowErrorAbortRetryIgnore(const std::string& text) override { return Answer(text); }
  ModalResult ShowErrorAbortRetry(const std::string& text) override { return Answer(text); }
  ModalResult ShowQuery(const std::string& text) override { return Answer(text); }
  ModalResult ShowQueryAll(const std::string& text) override { return Answer(text); }
  std::optional<std::string> AskText(const std::string& caption, const std::string&, const std::string&) override {
    questions.push_back(caption);
    if (texts.empty()) return std::nullopt;
    std::optional<std::string> text = texts.front();
    texts.pop_front();
    return text;
  }

 private:
  ModalResult Answer(const std::string& text) {
    questions.push_back(text);
    if (answers.empty()) return ModalResult::Cancel;
    const ModalResult answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace quillon::testing
