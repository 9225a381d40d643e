/*
 * Asks the user for a number. UpDown is a pair of auto-repeating arrow buttons that step the
 * integer in a line edit within a range. Tfrm_spec1 shows a read-only question, that line edit
 * with its UpDown, and OK and Отмена. AskNumber fills these in and runs the dialog modally,
 * returning the edited text or nothing. An event filter on the line edit sends the Up and Down
 * keys to the same stepping and drops typed characters other than digits.
 */
#include "shell/number_entry_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/tab_order.h"

namespace quillon {

// associate_ is a reference, so the line edit must outlive the UpDown.
UpDown::UpDown(QLineEdit& associate, QWidget* parent) : QWidget(parent), associate_(associate) {
  upButton = new QToolButton(this);
  upButton->setObjectName(QStringLiteral("ud_up"));
  upButton->setArrowType(Qt::UpArrow);
  upButton->setAutoRepeat(true);
  downButton = new QToolButton(this);
  downButton->setObjectName(QStringLiteral("ud_down"));
  downButton->setArrowType(Qt::DownArrow);
  downButton->setAutoRepeat(true);
  for (auto* button : {upButton, downButton}) {
    button->setFixedSize(16, 11);
    button->setFocusPolicy(Qt::NoFocus);
  }
  connect(upButton, &QToolButton::clicked, this, [this] { Step(+1); });
  connect(downButton, &QToolButton::clicked, this, [this] { Step(-1); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(upButton);
  layout->addWidget(downButton);
}

void UpDown::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  // A maximum below the minimum collapses the range: SetRange(10, 5) allows only 10.
  maximum_ = std::max(minimum, maximum);
}

void UpDown::Step(int delta) {
  // Text that isn't a number starts from the minimum, and a number outside the range is clamped
  // first. In 0 to 100, text 150 with Step(+1) gives 100, text abc with Step(+1) gives 1, and
  // empty text with Step(-1) gives 0.
  bool isNumber = false;
  const long long current = associate_.text().toLongLong(&isNumber);
  const long long position = isNumber ? std::clamp<long long>(current, minimum_, maximum_) : minimum_;
  const long long next = std::clamp<long long>(position + delta, minimum_, maximum_);
  associate_.setText(QString::number(next));
}

Tfrm_spec1::Tfrm_spec1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  KeepTabsInReadingOrder(this);
  setObjectName(QStringLiteral("frm_spec1"));
  setModal(true);

  mem1 = new QTextEdit(this);
  mem1->setObjectName(QStringLiteral("mem1"));
  mem1->setReadOnly(true);
  mem1->setFrameShape(QFrame::NoFrame);
  mem1->setFocusPolicy(Qt::NoFocus);
  // Three lines of the question at the least, however large the font.
  mem1->setFixedSize(300, std::max({60, 3 * mem1->fontMetrics().lineSpacing() + 8, mem1->minimumSizeHint().height()}));
  mem1->viewport()->setAutoFillBackground(false);

  me1 = new QLineEdit(QStringLiteral("0"), this);
  me1->setObjectName(QStringLiteral("me1"));
  // Wide enough for ten digits in the current font, and never under 80 pixels.
  me1->setFixedWidth(std::max(80, me1->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 8));
  me1->installEventFilter(this);
  ud1 = new UpDown(*me1, this);
  ud1->setObjectName(QStringLiteral("ud1"));
  // A default range; AskNumber sets the real one on each call.
  ud1->SetRange(0, 100);

  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  auto* numberRow = new QHBoxLayout;
  numberRow->setSpacing(0);
  numberRow->addWidget(me1);
  numberRow->addWidget(ud1);
  numberRow->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mem1);
  layout->addLayout(numberRow);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<std::string> Tfrm_spec1::AskNumber(const std::string& question, int minimum, int maximum, int maxLength,
                                                 const std::string& initial) {
  mem1->setPlainText(QString::fromStdString(question));
  ud1->SetRange(minimum, maximum);
  // A maxLength of zero or less means no practical limit, since 32767 is QLineEdit's own default.
  me1->setMaxLength(maxLength > 0 ? maxLength : 32767);
  me1->setText(QString::fromStdString(initial));
  raise();
  // Отмена, Escape and the close box all reject and give nullopt. OK, or Enter through the default
  // button, returns the text as it stands in the line edit.
  if (exec() != QDialog::Accepted) return std::nullopt;
  return me1->text().toStdString();
}

bool Tfrm_spec1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == me1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Up and Down step the number through ud1 and are consumed, so the line edit never sees them.
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      ud1->Step(key->key() == Qt::Key_Up ? +1 : -1);
      return true;
    }
    // Only digits may be typed; every other character, backspace included, is dropped. Keys without
    // a character (arrows, Delete, Tab, Enter) keep their usual meaning.
    const QString text = key->text();
    if (!text.isEmpty() && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
        key->key() != Qt::Key_Escape && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
      // Text that arrives in one event passes only if every character in it is a digit.
      const bool digitsOnly =
          std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
      if (!digitsOnly) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Tfrm_spec1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus and full selection on each showing, so the first digit typed replaces the initial value.
  me1->setFocus(Qt::OtherFocusReason);
  me1->selectAll();
}

}  // namespace quillon
