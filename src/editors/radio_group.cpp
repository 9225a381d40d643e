/*
 * Builds a titled box of radio buttons whose button-group ids are the item positions, each named
 * after the box with its position appended.
 */
#include "editors/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace quillon {

RadioGroup MakeRadioGroup(QWidget* parent, const QString& name, const QString& title, const QStringList& items,
                          int columns) {
  RadioGroup radio;
  radio.box = new QGroupBox(title, parent);
  radio.box->setObjectName(name);
  radio.group = new QButtonGroup(radio.box);
  auto* grid = new QGridLayout(radio.box);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], radio.box);
    button->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
    radio.group->addButton(button, i);
    // Example: with 5 items in 2 columns, item 3 goes to row 1, column 1.
    grid->addWidget(button, i / columns, i % columns);
  }
  return radio;
}

}  // namespace quillon
