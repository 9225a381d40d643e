#include "app/cli/read_only_database.h"

#include <iostream>

#include "app/cli/cli_registry.h"
#include "model/user_prompt.h"
#include "schema/settings_file.h"

namespace quillon::cli {
namespace {

// Reading a file asks nothing; whatever the model would show in a box goes to stderr.
class StderrOnlyPrompt : public UserPrompt {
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

}  // namespace

std::optional<int> OpenReadOnly(const std::string& commandName, const std::filesystem::path& path,
                                std::unique_ptr<Database>& database) {
  StderrOnlyPrompt prompt;
  ScopedPrompt scoped(prompt);
  try {
    if (!OpenDatabaseFile(database, std::filesystem::absolute(path))) return kRefused;
  } catch (const LoadError& error) {
    std::cerr << "[" << error.section << "] " << error.what() << "\n";
    return kRefused;
  } catch (const FileError& error) {
    std::cerr << "quillon-cli " << commandName << ": " << error.what() << "\n";
    return kFileError;
  }
  return std::nullopt;
}

}  // namespace quillon::cli
