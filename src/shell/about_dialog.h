#pragma once
// The About box: program name, version, purpose and the maker's contacts.

#include <QDialog>

class QPushButton;

namespace quillon {

class Tfrm_about : public QDialog {
  Q_OBJECT

 public:
  explicit Tfrm_about(QWidget* parent = nullptr);

  QPushButton* Button1;
};

}  // namespace quillon
