#pragma once
// A titled group of exclusive choices whose button ids are the item indexes (0, 1, 2 ...), the form in
// which the radio-group binding stores them.

#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QWidget;

namespace quillon {

struct RadioGroup {
  QGroupBox* box = nullptr;
  QButtonGroup* group = nullptr;
};

// The items fill the columns row by row.
RadioGroup MakeRadioGroup(QWidget* parent, const QString& name, const QString& title, const QStringList& items,
                          int columns = 1);

}  // namespace quillon
