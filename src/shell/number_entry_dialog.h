#pragma once
// The number-entry box of the special dial combinations: a question, a number typed as digits only,
// and an up-down control that steps the number within the caller's bounds.

#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace quillon {

// Steps the number in its associated edit by one, within [Minimum, Maximum], without wrapping. A text
// that is not a number counts as the minimum.
class UpDown : public QWidget {
  Q_OBJECT

 public:
  UpDown(QLineEdit& associate, QWidget* parent);

  void SetRange(int minimum, int maximum);
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  void Step(int delta);

  QToolButton* upButton;
  QToolButton* downButton;

 private:
  QLineEdit& associate_;
  int minimum_ = 0;
  int maximum_ = 100;
};

class Tfrm_spec1 : public QDialog {
  Q_OBJECT

 public:
  explicit Tfrm_spec1(QWidget* parent = nullptr);

  QTextEdit* mem1;
  QLineEdit* me1;
  UpDown* ud1;
  QPushButton* BitBtn1;  // OK
  QPushButton* BitBtn2;  // Cancel

  // Asks the question with the number edit preset to initial (at most maxLength digits) and the
  // up-down control bounded to [minimum, maximum]. The digits typed; nothing when cancelled.
  std::optional<std::string> AskNumber(const std::string& question, int minimum, int maximum, int maxLength,
                                       const std::string& initial);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

}  // namespace quillon
