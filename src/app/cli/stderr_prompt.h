#pragma once
// The prompt of the file subcommands: what the model would show in a box goes to stderr, and every
// question gets its safe answer (nobody answers questions on a command line). It holds nothing.

#include <iostream>
#include <optional>
#include <string>

#include "model/user_prompt.h"

namespace quillon::cli {

class StderrPrompt final : public UserPrompt {
 public:
  void ShowMessage(const std::string& text) override { std::cerr << text << "\n"; }
  ModalResult ShowErrorAbortRetryIgnore(const std::string& text) override {
    ShowMessage(text);
    return ModalResult::Abort;
  }
  ModalResult ShowErrorAbortRetry(const std::string& text) override {
    ShowMessage(text);
    return ModalResult::Abort;
  }
  void ShowError(const std::string& text) override { ShowMessage(text); }
  ModalResult ShowQuery(const std::string& text) override {
    ShowMessage(text);
    return ModalResult::Cancel;
  }
  ModalResult ShowQueryAll(const std::string& text) override {
    ShowMessage(text);
    return ModalResult::Cancel;
  }
  std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

}  // namespace quillon::cli
