/*
 * Builds the modal About box: the application icon at 64×64 on the left, a column of text labels
 * on the right, and a centred OK button that accepts the dialog. The labels are a bold title, a
 * version line, a purpose line and the maker's contact lines. The fixed-size constraint on the top
 * layout makes the dialog exactly as large as its contents, so it cannot be resized.
 */
#include "shell/about_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/tab_order.h"
#include "shell/pictures.h"

namespace quillon {
namespace {

// Creates the label as a child of parent and appends it to column; bold also enlarges the font by
// 4 points, so 9 becomes 13.
QLabel* AddLabel(QVBoxLayout& column, QWidget* parent, const char* name, const QString& text, bool bold = false) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    label->setFont(font);
  }
  column.addWidget(label);
  return label;
}

}  // namespace

Tfrm_about::Tfrm_about(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  KeepTabsInReadingOrder(this);
  setObjectName(QStringLiteral("frm_about"));
  setWindowTitle(QStringLiteral("О программе"));
  setModal(true);

  auto* image = new QLabel(this);
  image->setObjectName(QStringLiteral("Image1"));
  image->setPixmap(pictures::ApplicationIcon().pixmap(64, 64));
  image->setAlignment(Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  AddLabel(*texts, this, "Label1", QStringLiteral("Quillon"), true);
  AddLabel(*texts, this, "Label2", QStringLiteral("Версия 1.1.3"));
  AddLabel(*texts, this, "Label3", QStringLiteral("Конфигуратор для автосекретарей серии RM72xUSB"));
  // Separates the program's own lines from the contact lines below.
  texts->addSpacing(8);
  AddLabel(*texts, this, "Label4", QStringLiteral("Разработчик: ORMA"));
  AddLabel(*texts, this, "Label5", QStringLiteral("Телефон: +7 000 000-00-00"));
  AddLabel(*texts, this, "Label6", QStringLiteral("www.orma.example"));

  auto* top = new QHBoxLayout;
  top->addWidget(image);
  top->addSpacing(12);
  top->addLayout(texts, 1);

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  // As the default button, OK is pressed by Enter.
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  // Equal stretches on both sides keep the button centred.
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  // SetFixedSize fixes the dialog at its layout's size hint.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace quillon
