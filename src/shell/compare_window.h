#pragma once
// Tfrm_compare: the differences between the database on show and the other side (the device or another
// settings file), by table, with a button that marks the differing tables in the tree for the next
// Write or Read.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "backup/database_diff.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace quillon {

class Tfrm_compare : public QDialog {
  Q_OBJECT

 public:
  explicit Tfrm_compare(QWidget* parent = nullptr);

  // Shows the differences; otherSide names the right-hand column ("Устройство", a file's name).
  void ShowDifferences(const std::vector<FieldDifference>& differences, const QString& otherSide);
  // Marks the named tables; returns how many were marked.
  std::function<int(const std::vector<std::string>& tables)> markTables;

  QLabel* lbl_Summary;
  QTreeWidget* tv_Differences;  // a table per top-level item, its fields below it
  QPushButton* bt_Mark;
  QPushButton* bt_Close;

 private:
  void MarkClicked();
  std::vector<std::string> tables_;
};

}  // namespace quillon
