/*
 * Provides ShellFixture, a test base that builds a Tfrm_main whose documents and temporary folders
 * live in a per-test QTemporaryDir. Its file dialogs and user prompts answer from queues that
 * tests fill beforehand, and every question asked is recorded for later checks. An exhausted queue
 * answers as if cancelled. StartWindow must be called before ShowWindow or any use of window_.
 */
#pragma once
// A main window on private folders, with scripted file dialogs and a scripted user prompt.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>

#include "model/user_prompt.h"
#include "shell/file_dialogs.h"
#include "shell/main_window.h"

namespace quillon::testing {

namespace fs = std::filesystem;

class ScriptedFileDialogs final : public FileDialogs {
 public:
  // Handed out one per call in order; an empty optional stands for a cancelled dialog.
  std::deque<std::optional<fs::path>> saveAnswers;
  std::deque<std::optional<fs::path>> openAnswers;
  // The preset each save call received, in call order, so tests can check what was suggested.
  std::vector<fs::path> savePresets;
  std::vector<fs::path> openFolders;
  int saveAsked = 0;
  int openAsked = 0;

  std::optional<fs::path> AskSaveFile(QWidget*, const fs::path& preset) override {
    ++saveAsked;
    savePresets.push_back(preset);
    return Next(saveAnswers);
  }
  std::optional<fs::path> AskOpenFile(QWidget*, const fs::path& folder) override {
    ++openAsked;
    openFolders.push_back(folder);
    return Next(openAnswers);
  }

 private:
  static std::optional<fs::path> Next(std::deque<std::optional<fs::path>>& answers) {
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class ScriptedPrompt final : public UserPrompt {
 public:
  std::vector<std::string> messages;  // every message and error shown
  std::vector<std::string> queries;
  // Shared by all four query kinds in call order; once empty, every query answers Cancel.
  std::deque<ModalResult> queryAnswers;

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ShowError(const std::string& text) override { messages.push_back(text); }
  ModalResult ShowErrorAbortRetryIgnore(const std::string& text) override { return Record(text); }
  ModalResult ShowErrorAbortRetry(const std::string& text) override { return Record(text); }
  ModalResult ShowQuery(const std::string& text) override { return Record(text); }
  ModalResult ShowQueryAll(const std::string& text) override { return Record(text); }
  // Every text request is refused, whatever the arguments.
  std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }

 private:
  ModalResult Record(const std::string& text) {
    queries.push_back(text);
    if (queryAnswers.empty()) return ModalResult::Cancel;
    const ModalResult answer = queryAnswers.front();
    queryAnswers.pop_front();
    return answer;
  }
};

inline void WriteFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  // Missing parent folders are created first; an existing file is overwritten.
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ShellFixture : public ::testing::Test {
 protected:
  fs::path Root() const { return fs::path(folder_.path().toStdString()); }
  fs::path TemporaryRoot() const { return Root() / "tmp"; }
  fs::path DocumentsFolder() const { return Root() / "Documents"; }

  // What an earlier test remembered (folders, recent files, window geometry) is not this test's.
  void SetUp() override {
    // Removes the whole group from the stored settings, so the window starts from its defaults.
    QSettings(QStringLiteral("ORMA"), QStringLiteral("Quillon")).remove(QStringLiteral("Desktop"));
  }

  // Makes the window (arguments: the command line) and opens its start-up database.
  Tfrm_main& StartWindow(std::vector<std::string> arguments = {}) {
    fs::create_directories(TemporaryRoot());
    fs::create_directories(DocumentsFolder());
    ShellEnvironment environment;
    environment.documentsFolder = DocumentsFolder();
    environment.temporaryRoot = TemporaryRoot();
    environment.arguments = std::move(arguments);
    // The current directory is the temporary folder's root, so relative paths on the command line
    // resolve inside it.
    environment.currentDirectory = Root();
    environment.fileDialogs = &dialogs;
    environment.diskCalls = diskCalls;
    window_ = std::make_unique<Tfrm_main>(environment);
    window_->SetPrompt(&prompt);
    // Opening the startup database here means CurrentDatabase is ready when this returns.
    window_->OpenStartupDatabase();
    return *window_;
  }

  Tfrm_main& ShowWindow() {
    window_->show();
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    return *window_;
  }

  // The window holds pointers to dialogs and prompt, so it is destroyed explicitly before the
  // fixture's other members go.
  void TearDown() override { window_.reset(); }

  QTemporaryDir folder_;
  ScriptedFileDialogs dialogs;
  DiskCalls* diskCalls = nullptr;  // nothing: the real disk
  ScriptedPrompt prompt;
  std::unique_ptr<Tfrm_main> window_;
};

}  // namespace quillon::testing
