#pragma once
// The configuration check and the call-flow picture in the main window: two items of the tools menu,
// the findings window (a double click opens the field), the call-flow window (a click on a menu selects
// it in the tree), and the question before a Write when the check finds errors.

#include <QObject>
#include <string>
#include <vector>

#include "schema/configuration_check.h"

class QAction;
class QMenu;

namespace quillon {

class CallFlowWindow;
class ConfigurationCheckWindow;
class Tfrm_main;

class ConfigurationTools : public QObject {
  Q_OBJECT

 public:
  // Adds the two items to menu; lives as long as the window.
  ConfigurationTools(Tfrm_main& window, QMenu& menu);
  ~ConfigurationTools() override;

  QAction* mn_CheckConfiguration;
  QAction* mn_CallFlow;

  // The check of the database in memory, with the connected device's free memory when there is one.
  std::vector<Finding> RunCheck() const;

  // "Проверить конфигурацию": the findings window, checked again.
  void ShowFindings();
  // "Схема вызова": the call-flow window, drawn again.
  void ShowCallFlow();
  // Before a Write: true when there is no error, or the user wants to write anyway. Asking "No" shows the
  // findings instead.
  bool ConfirmWrite();

  // Selects the table in the tree (which shows its page) and puts the focus into the field's control.
  void OpenField(const std::string& table, const std::string& field);
  // Selects the menu or timetable of a call-flow node in the tree; false for end nodes.
  bool SelectNode(const std::string& nodeId);

  ConfigurationCheckWindow* FindingsWindow() const { return findings_; }
  CallFlowWindow* FlowWindow() const { return flow_; }

 private:
  Tfrm_main& window_;
  ConfigurationCheckWindow* findings_ = nullptr;  // owned by the main window, made on first use
  CallFlowWindow* flow_ = nullptr;
};

}  // namespace quillon
