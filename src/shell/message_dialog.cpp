/*
 * Builds the shared frame of the fixed message boxes and runs them. The constructor lays out the
 * picture, the text and an empty button row. Subclass constructors then call AddButton once per
 * button, and each button ends the modal loop through done() with its ModalResult. Ask sets the
 * text and turns exec()'s result back into a ModalResult. Escape without modifiers, and reject()
 * from the close box, end the loop with the answers the subclass chose.
 */
#include "shell/message_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/tab_order.h"

namespace quillon {

MessageDialog::MessageDialog(QWidget* parent, const QString& caption, QStyle::StandardPixmap picture,
                             const char* pictureName)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  KeepTabsInReadingOrder(this);
  setWindowTitle(caption);
  setModal(true);

  auto* image = new QLabel(this);
  image->setObjectName(QString::fromLatin1(pictureName));
  image->setPixmap(style()->standardIcon(picture, nullptr, this).pixmap(32, 32));
  image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  lbl_Text = new QLabel(this);
  lbl_Text->setObjectName(QStringLiteral("lbl_Text"));
  lbl_Text->setAlignment(Qt::AlignCenter);
  lbl_Text->setWordWrap(true);
  lbl_Text->setMinimumWidth(280);
  lbl_Text->setTextFormat(Qt::PlainText);

  auto* top = new QHBoxLayout;
  top->addWidget(image);
  top->addWidget(lbl_Text, 1);

  buttonRow_ = new QHBoxLayout;
  // Two stretches with nothing between them: AddButton inserts each button before the last one,
  // keeping the buttons centred in the order added. After one button the row is stretch, A,
  // stretch (count 3), so the next button goes at index 2.
  buttonRow_->addStretch(1);
  buttonRow_->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttonRow_);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* MessageDialog::AddButton(const char* objectName, const QString& caption, ModalResult answer) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setAutoDefault(true);
  connect(button, &QPushButton::clicked, this, [this, answer] { done(static_cast<int>(answer)); });
  buttonRow_->insertWidget(buttonRow_->count() - 1, button);
  return button;
}

ModalResult MessageDialog::Ask(const std::string& text) {
  lbl_Text->setText(QString::fromStdString(text));
  raise();
  activateWindow();
  return static_cast<ModalResult>(exec());
}

void MessageDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (focusButton_) focusButton_->setFocus(Qt::OtherFocusReason);
}

void MessageDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    done(static_cast<int>(escapeAnswer_));
    return;
  }
  QDialog::keyPressEvent(event);
}

void MessageDialog::reject() {
  done(static_cast<int>(closeAnswer_));
}

}  // namespace quillon
