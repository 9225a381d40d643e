/*
 * A modal box of fixed size with a label, one line edit, OK and Cancel. AskText sets the caption,
 * label and preset text, runs the dialog and returns the edit's text. accept trims the text before
 * closing, so the caller gets it without surrounding whitespace. showEvent focuses the edit with
 * all its text selected, so typing replaces the preset.
 */
#include "shell/text_entry_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editors/tab_order.h"

namespace quillon {

Tfrm_editbox::Tfrm_editbox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  KeepTabsInReadingOrder(this);
  setObjectName(QStringLiteral("frm_editbox"));
  setWindowTitle(QStringLiteral("Создать почтовый ящик"));
  setModal(true);

  lb_00 = new QLabel(QStringLiteral("Номер владельца ящика"), this);
  lb_00->setObjectName(QStringLiteral("lb_00"));
  me_01 = new QLineEdit(this);
  me_01->setObjectName(QStringLiteral("me_01"));
  me_01->setMinimumWidth(220);
  lb_00->setBuddy(me_01);

  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  // OK is the default button, so Enter in the edit accepts.
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_editbox::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_editbox::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);

  auto* layout = new QGridLayout(this);
  layout->addWidget(lb_00, 0, 0);
  layout->addWidget(me_01, 1, 0);
  layout->addLayout(buttons, 2, 0);
  // The window takes the layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Each call resets caption, label and text, so one dialog serves many questions. Cancel or the
// close button gives nothing. Accepting "  42 " returns "42".
std::optional<std::string> Tfrm_editbox::AskText(const std::string& caption, const std::string& label,
                                                 const std::string& initial) {
  setWindowTitle(QString::fromStdString(caption));
  lb_00->setText(QString::fromStdString(label));
  me_01->setText(QString::fromStdString(initial));
  raise();
  // exec blocks in its own event loop until OK, Cancel or close.
  if (exec() != QDialog::Accepted) return std::nullopt;
  return me_01->text().toStdString();
}

void Tfrm_editbox::accept() {
  me_01->setText(me_01->text().trimmed());
  QDialog::accept();
}

void Tfrm_editbox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs after the base handler, so the edit is visible when it takes focus.
  me_01->setFocus(Qt::OtherFocusReason);
  me_01->selectAll();
}

}  // namespace quillon
