#pragma once
// "Проверка конфигурации": the findings of the configuration check as a list (level, table, field,
// message). A double click (or Enter) on a finding asks to open its field.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "schema/configuration_check.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillon {

class Database;

class ConfigurationCheckWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ConfigurationCheckWindow(QWidget* parent = nullptr);

  // Shows the findings; captions of tables and fields come from the database.
  void ShowFindings(const std::vector<Finding>& findings, const Database& database);
  const std::vector<Finding>& Findings() const { return findings_; }

  // Called with (table, field) for the finding the user opens.
  std::function<void(const std::string&, const std::string&)> openField;
  // Called by "Проверить снова".
  std::function<void()> recheck;

  QLabel* lbl_Summary;
  QTreeWidget* grd_Findings;
  QPushButton* bt_Recheck;
  QPushButton* bt_Close;

 private:
  void Open(QTreeWidgetItem* item);
  std::vector<Finding> findings_;
};

}  // namespace quillon
