#pragma once
// Common frame of the three fixed message boxes: a picture, a centred word-wrapped text and a row of
// buttons, each answering one modal result. Escape gives the box's escape answer; closing the window
// by its close box gives the close answer.

#include <QDialog>
#include <QStyle>
#include <string>

#include "model/user_prompt.h"

class QLabel;
class QPushButton;
class QHBoxLayout;

namespace quillon {

class MessageDialog : public QDialog {
  Q_OBJECT

 public:
  QLabel* lbl_Text = nullptr;

  // Shows text, brings the box to the front with the focus on the box's first button, and waits for
  // the answer.
  ModalResult Ask(const std::string& text);

 protected:
  MessageDialog(QWidget* parent, const QString& caption, QStyle::StandardPixmap picture, const char* pictureName);

  QPushButton* AddButton(const char* objectName, const QString& caption, ModalResult answer);
  void SetFocusButton(QPushButton* button) { focusButton_ = button; }
  void SetEscapeAnswer(ModalResult answer) { escapeAnswer_ = answer; }
  void SetCloseAnswer(ModalResult answer) { closeAnswer_ = answer; }

  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 public slots:
  void reject() override;

 private:
  QHBoxLayout* buttonRow_ = nullptr;
  QPushButton* focusButton_ = nullptr;
  ModalResult escapeAnswer_ = ModalResult::Cancel;
  ModalResult closeAnswer_ = ModalResult::Cancel;
};

}  // namespace quillon
