#pragma once
// The application object. An error that escapes a command is shown to the user in a message box and
// the program goes on with its next event.

#include <QApplication>

namespace quillon {

class QuillonApplication : public QApplication {
  Q_OBJECT

 public:
  QuillonApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the text of an error that no command handled (through the current user prompt).
void ShowUnhandledError(const char* text);

}  // namespace quillon
