#pragma once
// The text-entry box: one line of text with OK and Cancel. Made for the mailbox owner's number; the
// console login reuses it (with its own caption and label) to ask for a new password.

#include <QDialog>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillon {

class Tfrm_editbox : public QDialog {
  Q_OBJECT

 public:
  explicit Tfrm_editbox(QWidget* parent = nullptr);

  QLabel* lb_00;
  QLineEdit* me_01;
  QPushButton* BitBtn1;  // OK
  QPushButton* BitBtn2;  // Cancel

  // Shows the box with the given caption, label and initial text. The answer is the typed text without
  // leading and trailing blanks; nothing when cancelled.
  std::optional<std::string> AskText(const std::string& caption, const std::string& label, const std::string& initial);

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace quillon
