#pragma once
// The application object. An error that escapes a command is shown to the user in a message box and
// the program goes on with its next event.

#include <QApplication>
#include <functional>

namespace quillon {

class UserPrompt;

class QuillonApplication : public QApplication {
  Q_OBJECT

 public:
  QuillonApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
  // Where such an error is shown (nothing lent: nowhere). The program lends its dialog boxes once the
  // windows exist; the prompt must outlive its use.
  void SetPrompt(UserPrompt* prompt) { prompt_ = prompt; }

 private:
  UserPrompt* prompt_ = nullptr;
};

// Runs deliver and gives its answer; an error that escapes it is shown through prompt and the event
// counts as not handled.
bool DeliverShowingErrors(UserPrompt& prompt, const std::function<bool()>& deliver);

}  // namespace quillon
