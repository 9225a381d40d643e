#pragma once
// What the page tests share: a fake main window, a scripted number box, typing helpers and a small WAV.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "editors/editor_context.h"
#include "editors/number_entry.h"
#include "model/kt_table.h"
#include "model/tree_observer.h"
#include "model/user_prompt.h"

namespace quillon::testing {

class FakeContext : public EditorContext {
 public:
  FakeContext() { messages = temp.path().toStdString() + "/messages/"; }

  void SelectTable(KT_TABLE& table) override { selected.push_back(&table); }
  std::string MessagesFolder() const override { return messages; }
  void RefreshTree() override { ++refreshes; }
  UserPrompt& Prompt() const override { return *prompt; }
  std::optional<std::string> ChooseVoiceFile(QWidget*, const std::string& folder) override {
    chooserFolders.push_back(folder);
    if (chosenFiles.empty()) return std::nullopt;
    auto file = chosenFiles.front();
    chosenFiles.pop_front();
    return file;
  }

  UserPrompt* prompt = &NoPrompt();  // not owned; the test's own when it reads what was shown
  QTemporaryDir temp;
  std::string messages;
  std::vector<KT_TABLE*> selected;
  int refreshes = 0;
  std::deque<std::optional<std::string>> chosenFiles;
  std::vector<std::string> chooserFolders;
};

class ScriptedNumberEntry : public NumberEntry {
 public:
  struct Question {
    std::string text;
    long long minimum;
    long long maximum;
    int maxDigits;
  };
  std::optional<std::string> AskNumber(const std::string& question, long long minimum, long long maximum,
                                       int maxDigits) override {
    questions.push_back({question, minimum, maximum, maxDigits});
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<Question> questions;
  std::deque<std::optional<std::string>> answers;
};

// Remembers what the tree would redraw; the database root reports "modified" here.
class FakeTree : public TreeObserver {
 public:
  void StateImageChanged(KT_TABLE&) override {}
  void CaptionChanged(KT_TABLE& table) override { captions.push_back(table.GetDescription()); }
  void RootModified(KT_TABLE&) override { rootModified = true; }
  std::vector<std::string> captions;
  bool rootModified = false;
};

// Shows the window and makes it active, so that focus moves deliver focus events.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

// Types the text character by character as real key presses (Cyrillic too).
inline void Type(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// Gives widget the focus and lets queued focus returns run.
inline void FocusOn(QWidget* widget) {
  widget->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QApplication::processEvents();
}

// A short silent PCM WAV (8 kHz, 16 bit, mono).
bool WriteWav(const QString& path, int milliseconds = 200);

}  // namespace quillon::testing
