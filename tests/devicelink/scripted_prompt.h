/*
 * Stands in for the dialog boxes of UserPrompt in tests. Each call records its kind and text in
 * shown, and its answer comes from the front of a queue the test fills beforehand. Error boxes
 * fall back to Abort and query boxes to Cancel once answers runs dry, and AskText returns no text
 * once texts is empty. An unscripted question therefore gets a refusal rather than blocking the
 * run.
 */
#pragma once
// Dialog boxes answered from a script; every text shown is recorded.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/user_prompt.h"

namespace quillon::test {

class ScriptedPrompt final : public UserPrompt {
 public:
  std::vector<std::string> shown;                // "kind: text" of every box, in order
  std::deque<ModalResult> answers;               // for the error and query boxes; Abort/Cancel when exhausted
  // Each AskText call consumes one entry, and an entry may itself be nullopt to script a box that
  // returns no text.
  std::deque<std::optional<std::string>> texts;  // for AskText

  void ShowMessage(const std::string& text) override { shown.push_back("message: " + text); }
  ModalResult ShowErrorAbortRetryIgnore(const std::string& text) override {
    shown.push_back("ari: " + text);
    return Next(ModalResult::Abort);
  }
  ModalResult ShowErrorAbortRetry(const std::string& text) override {
    shown.push_back("ar: " + text);
    return Next(ModalResult::Abort);
  }
  void ShowError(const std::string& text) override { shown.push_back("error: " + text); }
  ModalResult ShowQuery(const std::string& text) override {
    shown.push_back("query: " + text);
    return Next(ModalResult::Cancel);
  }
  ModalResult ShowQueryAll(const std::string& text) override {
    shown.push_back("queryall: " + text);
    return Next(ModalResult::Cancel);
  }
  std::optional<std::string> AskText(const std::string& caption, const std::string& label,
                                     const std::string& initial) override {
    shown.push_back("ask: " + caption + "|" + label + "|" + initial);
    if (texts.empty()) return std::nullopt;
    std::optional<std::string> answer = texts.front();
    texts.pop_front();
    return answer;
  }

 private:
  // Pops the next scripted answer or gives the fallback without consuming anything. The four error
  // and query boxes share the one queue, so answers are taken in call order whatever the box kind.
  ModalResult Next(ModalResult fallback) {
    if (answers.empty()) return fallback;
    ModalResult answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace quillon::test
