/*
 * Connects the configuration check and the call-flow picture to the main window. Both menu actions
 * and the question before a Write go through RunCheck, which checks the window's current database
 * with the messages folder and, when a device is connected, its reported free bytes. The findings
 * and call-flow windows are made on first use with the main window as parent and then only
 * refilled; their callbacks lead back to OpenField and SelectNode, which select a table in the
 * tree and, for a field, put the focus into its control on the editor page.
 */
#include "shell/configuration_tools.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <charconv>

#include "editors/field_binding.h"
#include "editors/voice_file_field.h"
#include "model/kt_table.h"
#include "model/user_prompt.h"
#include "schema/call_flow.h"
#include "schema/database.h"
#include "shell/call_flow_window.h"
#include "shell/configuration_check_window.h"
#include "shell/main_window.h"

namespace quillon {
namespace {

// Brings every tab that holds control to the front, so that the control can take the focus.
void RaiseTabsOf(QWidget* control) {
  // Tab pages sit in the tab widget's inner stack, so for each ancestor w the tab widget is w's
  // grandparent; indexOf gives -1 for widgets that are not pages, so only real pages are raised,
  // from the control outwards through nested tabs.
  for (QWidget* w = control; w && w->parentWidget(); w = w->parentWidget()) {
    QWidget* stack = w->parentWidget();
    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
      const int index = tabs->indexOf(w);
      if (index >= 0) tabs->setCurrentIndex(index);
    }
  }
}

// The control of the page that edits record: the first enabled one bound to it.
QWidget* ControlOf(QWidget& pageArea, const KT_RECORD& record) {
  // Voice file fields are searched first, and their load button is the control that takes the
  // focus.
  for (VoiceFileField* voice : pageArea.findChildren<VoiceFileField*>()) {
    if (voice->Record() == &record) return voice->bt_Load;
  }
  QWidget* fallback = nullptr;
  for (FieldBinding* binding : pageArea.findChildren<FieldBinding*>()) {
    auto* control = qobject_cast<QWidget*>(binding->parent());
    if (binding->Record() != &record || !control) continue;
    if (control->isEnabled()) return control;
    // When every bound control is disabled, the first one found is returned.
    if (!fallback) fallback = control;
  }
  return fallback;
}

// An empty result unless a device is connected, the database has device info with a FreeSpaceBytes
// record, and its whole value parses as an integer: "1048576" gives 1048576, while "", "12abc" or
// "1048576 " give nothing.
std::optional<long long> ConnectedDeviceFreeBytes(const Tfrm_main& window) {
  const Database* database = window.CurrentDatabase();
  if (!window.Connected() || !database || !database->deviceInfo) return std::nullopt;
  const KT_RECORD* record = database->deviceInfo->FindRecord("FreeSpaceBytes");
  if (!record) return std::nullopt;
  const std::string text = record->GetValue();
  long long bytes = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return bytes;
}

}  // namespace

// The main window is the QObject parent, so Qt deletes this object with it.
ConfigurationTools::ConfigurationTools(Tfrm_main& window, QMenu& menu) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("configurationTools"));
  menu.addSeparator();
  mn_CheckConfiguration = menu.addAction(QStringLiteral("Проверить конфигурацию"));
  mn_CheckConfiguration->setObjectName(QStringLiteral("mn_CheckConfiguration"));
  mn_CheckConfiguration->setStatusTip(QStringLiteral("Найти ошибки, которые видны только в конфигурации целиком"));
  mn_CallFlow = menu.addAction(QStringLiteral("Схема вызова"));
  mn_CallFlow->setObjectName(QStringLiteral("mn_CallFlow"));
  mn_CallFlow->setStatusTip(QStringLiteral("Показать путь звонка через меню"));
  connect(mn_CheckConfiguration, &QAction::triggered, this, &ConfigurationTools::ShowFindings);
  connect(mn_CallFlow, &QAction::triggered, this, &ConfigurationTools::ShowCallFlow);
}

ConfigurationTools::~ConfigurationTools() = default;

std::vector<Finding> ConfigurationTools::RunCheck() const {
  const Database* database = window_.CurrentDatabase();
  if (!database) return {};
  CheckOptions options;
  options.messagesFolder = window_.MessagesFolder();
  options.deviceFreeBytes = ConnectedDeviceFreeBytes(window_);
  return CheckConfiguration(*database, options);
}

void ConfigurationTools::ShowFindings() {
  const Database* database = window_.CurrentDatabase();
  if (!database) return;
  // The window and its callbacks are set once; recheck calls ShowFindings, which runs the whole
  // check again and refills the same window.
  if (!findings_) {
    findings_ = new ConfigurationCheckWindow(&window_);
    findings_->openField = [this](const std::string& table, const std::string& field) { OpenField(table, field); };
    findings_->recheck = [this] { ShowFindings(); };
  }
  findings_->ShowFindings(RunCheck(), *database);
  findings_->show();
  findings_->raise();
  findings_->activateWindow();
}

void ConfigurationTools::ShowCallFlow() {
  const Database* database = window_.CurrentDatabase();
  if (!database) return;
  if (!flow_) {
    flow_ = new CallFlowWindow(&window_);
    flow_->view->nodeClicked = [this](const std::string& id) { SelectNode(id); };
    flow_->refresh = [this] { ShowCallFlow(); };
  }
  // A database loaded from ".../office.cfg" gives the default export name "office-схема".
  const std::string name = database->currentFile.stem().string() + "-схема";
  // The graph is built from the same check that the findings window shows.
  flow_->ShowGraph(BuildCallFlow(*database, RunCheck()), name);
  flow_->show();
  flow_->raise();
}

bool ConfigurationTools::ConfirmWrite() {
  const std::vector<Finding> findings = RunCheck();
  const std::size_t errors = CountFindings(findings, FindingLevel::Error);
  // Warnings alone never stop a Write; only errors ask the question.
  if (errors == 0) return true;
  const ModalResult answer = window_.Prompt().ShowQuery(
      "Проверка конфигурации нашла ошибок: " + std::to_string(errors) +
      ", предупреждений: " + std::to_string(CountFindings(findings, FindingLevel::Warning)) +
      ".\nЗвонящие могут попасть в пустое меню или не дозвониться.\n\n"
      "Записать в устройство всё равно?\n«Да» — записать, «Нет» — показать найденное, «Отмена» — не записывать.");
  if (answer == ModalResult::Yes) return true;
  // "Нет" shows the findings and cancels the Write; "Отмена" or any other answer only cancels.
  if (answer == ModalResult::No) ShowFindings();
  return false;
}

void ConfigurationTools::OpenField(const std::string& tableName, const std::string& field) {
  const Database* database = window_.CurrentDatabase();
  KT_TABLE* table = database ? database->FindTable(tableName) : nullptr;
  // A table that has no item in the tree is ignored, and no window is raised.
  if (!table || !window_.ItemOf(*table)) return;
  window_.SelectTable(*table);
  const KT_RECORD* record = table->FindRecord(field);
  // The control is looked for after SelectTable, because selecting the table is what puts its page
  // into pnl_editor.
  QWidget* control = record ? ControlOf(*window_.pnl_editor, *record) : nullptr;
  // The main window comes forward even when the field's control is not found, so the selected
  // table is at least shown.
  window_.activateWindow();
  window_.raise();
  if (!control) return;
  // The tabs come first: a widget on a hidden tab page cannot take the focus.
  RaiseTabsOf(control);
  control->setFocus(Qt::OtherFocusReason);
}

bool ConfigurationTools::SelectNode(const std::string& nodeId) {
  const Database* database = window_.CurrentDatabase();
  if (!database || !flow_) return false;
  const FlowNode* node = flow_->Graph().Node(nodeId);
  // Nodes with no table, such as end nodes, give false, as do tables without a tree item.
  KT_TABLE* table = node && !node->table.empty() ? database->FindTable(node->table) : nullptr;
  if (!table || !window_.ItemOf(*table)) return false;
  window_.SelectTable(*table);
  return true;
}

}  // namespace quillon
