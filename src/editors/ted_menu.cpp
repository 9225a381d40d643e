/*
 * Edits one voice menu table. The constructor builds a copy chooser in the header and four tabs:
 * the description and message, fourteen action rows, three timers and eight error menus. Each
 * action row pairs an action list with one parameter slot, which shows a digits edit, a menu list
 * or a specials button according to the chosen action. LoadObject fills every menu list with the
 * captions of the menus found above the shown table, binds the controls and sets up each row. Row
 * changes then flow through ActionChosen, MenuChosen and RefreshRow, which write and read the
 * row's record directly.
 */
#include "editors/ted_menu.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/editor_context.h"
#include "editors/field_binding.h"
#include "editors/qt_text.h"
#include "editors/sibling_tables.h"
#include "editors/voice_file_field.h"
#include "model/kt_action.h"
#include "model/kt_table.h"
#include "model/user_prompt.h"
#include "schema/action_catalogue_schema.h"
#include "schema/tree_schema.h"

namespace quillon {

namespace {

// Record key of each action row by index. Row 0 is the timeout, rows 1 to 10 are the digits 1 to 9
// and then 0, and the last three are star, pound and fax. kRowCaptions gives the labels in the
// same order.
constexpr std::array<const char*, Ted_menu::kRowCount> kRowKeys{
    "ActionTO",      "ActionDTMF[1]", "ActionDTMF[2]", "ActionDTMF[3]", "ActionDTMF[4]",
    "ActionDTMF[5]", "ActionDTMF[6]", "ActionDTMF[7]", "ActionDTMF[8]", "ActionDTMF[9]",
    "ActionDTMF[0]", "ActionSTAR",    "ActionPOUND",   "ActionFAX"};
constexpr std::array<const char*, Ted_menu::kRowCount> kRowCaptions{"таймаут", "ввод 1", "ввод 2", "ввод 3", "ввод 4",
                                                                    "ввод 5",  "ввод 6", "ввод 7", "ввод 8", "ввод 9",
                                                                    "ввод 0",  "ввод *", "ввод #", "факс"};

// A record key paired with its caption. The same struct serves both the timer edits and the error
// menu lists.
struct TimerDef {
  const char* key;
  const char* caption;
};
constexpr std::array<TimerDef, 3> kTimers{{
    {"Wait1stDigit", "Время ожидания набора первой цифры, с"},
    {"WaitInterDigit", "Время ожидания набора остальных цифр, с"},
    {"WaitForAnswer", "Время ожидания ответа при переводе вызова, с"},
}};

constexpr std::array<TimerDef, 8> kErrorMenus{{
    {"MenuBadInput", "Ошибка ввода"},
    {"MenuDialError", "Ошибка набора"},
    {"MenuBusy", "Абонент без почтового ящика занят"},
    {"MenuBusyMB", "Абонент с почтовым ящиком занят"},
    {"MenuNA", "Абонент без почтового ящика не отвечает/недоступен"},
    {"MenuNAMB", "Абонент с почтовым ящиком не отвечает/недоступен"},
    {"MenuOperBusy", "Оператор занят"},
    {"MenuOperNA", "Оператор не отвечает/недоступен"},
}};

QComboBox* MakeList(QWidget* parent, const QString& name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setMaxVisibleItems(kMaxDropDownRows);
  MakeListOnly(combo);
  return combo;
}

// Blocks the box's signals while its entries are replaced, so clearing and refilling send no
// index-change signals to bindings or handlers.
void SetItems(QComboBox* combo, const QStringList& items) {
  const QSignalBlocker block(combo);
  combo->clear();
  combo->addItems(items);
}

// Shows or hides a control and enables it with it: hidden controls never take the focus.
void ShowEnabled(QWidget* widget, bool on) {
  widget->setVisible(on);
  widget->setEnabled(on);
  if (on) widget->raise();
}

}  // namespace

const char* Ted_menu::RowKey(int row) {
  // std::array::at throws std::out_of_range for a row outside 0 to kRowCount - 1.
  return kRowKeys.at(std::size_t(row));
}

Ted_menu::Ted_menu(EditorContext& context, QWidget* parent) : TKT_EDITOR(context, parent) {
  setObjectName(QStringLiteral("ed_menu"));

  lb_Copy = new QLabel(QStringLiteral("Копировать из:"), pnl_top);
  cb_Copy = MakeList(pnl_top, QStringLiteral("cb_Copy"));
  cb_Copy->setMinimumWidth(150);
  cb_Copy->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cb_Copy->setMinimumContentsLength(14);
  lb_Copy->setBuddy(cb_Copy);
  if (auto* top = qobject_cast<QHBoxLayout*>(pnl_top->layout())) {
    top->addWidget(lb_Copy);
    top->addWidget(cb_Copy);
  }
  // activated passes the index of the chosen entry. CopyFrom maps it back to a position among the
  // menu list's visible children.
  connect(cb_Copy, &QComboBox::activated, this, &Ted_menu::CopyFrom);

  PageControl2 = new QTabWidget(pnl_middle);
  PageControl2->setObjectName(QStringLiteral("PageControl2"));
  auto* fill = new QVBoxLayout(pnl_middle);
  fill->setContentsMargins(4, 0, 4, 4);
  fill->addWidget(PageControl2);
  BuildMainTab();
  BuildActionsTab();
  BuildTimersTab();
  BuildErrorsTab();
}

void Ted_menu::BuildMainTab() {
  auto* tab = new QWidget;
  lb_00 = new QLabel(QStringLiteral("Описание меню"), tab);
  me_00 = new QLineEdit(tab);
  me_00->setObjectName(QStringLiteral("me_00"));
  lb_00->setBuddy(me_00);
  GroupBox8 = new QGroupBox(QStringLiteral("Сообщение"), tab);
  voice = new VoiceFileField(Context(), GroupBox8);
  voice->me_File->setObjectName(QStringLiteral("me_Message"));
  voice->bt_Load->setObjectName(QStringLiteral("btnLoadMsg"));
  voice->bt_Clear->setObjectName(QStringLiteral("btnClearMsg"));
  voice->SetOverwrite(true);
  auto* box = new QVBoxLayout(GroupBox8);
  box->addWidget(voice);

  auto* grid = new QGridLayout(tab);
  grid->addWidget(lb_00, 0, 0);
  grid->addWidget(me_00, 0, 1);
  grid->addWidget(GroupBox8, 1, 0, 1, 2);
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(1, 1);
  PageControl2->addTab(tab, QStringLiteral("Основные"));

  connect(voice, &VoiceFileField::Stored, this, [this] { RefreshCaption(); });
}

void Ted_menu::BuildActionsTab() {
  auto* tab = new QWidget;
  GroupBox3 = new QGroupBox(QStringLiteral("Действия"), tab);
  auto* column = new QVBoxLayout(GroupBox3);
  column->setSpacing(2);
  int labelWidth = 0;
  // Every row label gets the width of the widest row caption, measured in this widget's font, so
  // that the action lists line up.
  for (const char* caption : kRowCaptions) {
    labelWidth = std::max(labelWidth, fontMetrics().horizontalAdvance(QString::fromUtf8(caption)));
  }
  // Wide enough for the longest action caption, so that no row shows a clipped one.
  int actionWidth = 278;
  for (const schema::ActionDef& action : schema::kActions) {
    const QString caption = QString::fromUtf8(action.caption.data(), qsizetype(action.caption.size()));
    // Each action caption's width plus 40 pixels is compared, and the widest result becomes
    // actionWidth, which never drops below 278.
    actionWidth = std::max(actionWidth, fontMetrics().horizontalAdvance(caption) + 40);
  }
  for (int i = 0; i < kRowCount; ++i) {
    ActionRow& row = rows[std::size_t(i)];
    row.panel = new QWidget(GroupBox3);
    row.panel->setObjectName(QStringLiteral("gb%1").arg(i));
    row.label = new QLabel(QString::fromUtf8(kRowCaptions[std::size_t(i)]), row.panel);
    row.label->setFixedWidth(labelWidth + 6);
    row.cb_Action = MakeList(row.panel, QStringLiteral("cb_Action%1").arg(i));
    // Rows shrink towards the narrowest editor area and grow to show every caption whole.
    row.cb_Action->setMinimumWidth(240);
    row.cb_Action->setMaximumWidth(actionWidth);
    // In the narrowest editor area the closed box may cut a long caption; its open list never does.
    row.cb_Action->view()->setMinimumWidth(actionWidth);
    // The parameter controls share one slot of the same width in every row, shown or not, so that
    // the rows stay aligned.
    auto* slot = new QWidget(row.panel);
    slot->setMinimumWidth(190);
    slot->setMaximumWidth(195 + 36);
    row.ed_Digits = new QLineEdit(slot);
    row.ed_Digits->setObjectName(QStringLiteral("ed_Digits%1").arg(i));
    row.cb_Menu = MakeList(slot, QStringLiteral("cb_Menu%1").arg(i));
    row.cb_Menu->setToolTip(QStringLiteral("Выберите меню"));
    row.bt_Special = new QPushButton(QStringLiteral("*#"), slot);
    row.bt_Special->setObjectName(QStringLiteral("bt_Special%1").arg(i));
    row.bt_Special->setToolTip(QStringLiteral("Редактор специальных комбинаций"));
    row.bt_Special->setFixedWidth(30);
    auto* parameter = new QHBoxLayout(slot);
    parameter->setContentsMargins(0, 0, 0, 0);
    parameter->addWidget(row.ed_Digits, 1);
    parameter->addWidget(row.cb_Menu, 1);
    parameter->addWidget(row.bt_Special);
    auto* line = new QHBoxLayout(row.panel);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(row.label);
    line->addWidget(row.cb_Action, 3);
    line->addWidget(slot, 1);
    line->addStretch();
    column->addWidget(row.panel);
    // Until a menu is loaded a row offers nothing but its (empty) action list.
    row.ed_Digits->hide();
    row.cb_Menu->hide();
    row.bt_Special->hide();

    // The lambdas capture the row index and look up rows[i] when called. The rows array is a
    // member, so its elements keep their addresses.
    connect(row.cb_Menu, &QComboBox::activated, this,
            [this, i](int index) { MenuChosen(rows[std::size_t(i)], index); });
    connect(row.bt_Special, &QPushButton::clicked, this, [this, i] { OpenSpecial(rows[std::size_t(i)]); });
  }
  column->addStretch();
  auto* fill = new QVBoxLayout(tab);
  fill->addWidget(GroupBox3);
  PageControl2->addTab(tab, QStringLiteral("Действия"));
}

void Ted_menu::BuildTimersTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  for (std::size_t i = 0; i < kTimers.size(); ++i) {
    auto* label = new QLabel(QString::fromUtf8(kTimers[i].caption), tab);
    label->setObjectName(QStringLiteral("lb_3%1").arg(i + 1));
    timers[i] = new QLineEdit(tab);
    timers[i]->setObjectName(QStringLiteral("me_3%1").arg(i + 1));
    timers[i]->setFixedWidth(60);
    label->setBuddy(timers[i]);
    grid->addWidget(label, int(i), 0);
    grid->addWidget(timers[i], int(i), 1);
  }
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(int(kTimers.size()), 1);
  PageControl2->addTab(tab, QStringLiteral("Таймеры"));
}

void Ted_menu::BuildErrorsTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  auto* heading = new QLabel(QStringLiteral("Меню"), tab);
  heading->setObjectName(QStringLiteral("Label41"));
  grid->addWidget(heading, 0, 1);
  for (std::size_t i = 0; i < kErrorMenus.size(); ++i) {
    auto* label = new QLabel(QStringLiteral("\"%1\"").arg(QString::fromUtf8(kErrorMenus[i].caption)), tab);
    errorMenus[i] = MakeList(tab, QStringLiteral("cb_4%1").arg(i + 1));
    errorMenus[i]->setFixedWidth(200);
    label->setBuddy(errorMenus[i]);
    grid->addWidget(label, int(i) + 1, 0);
    grid->addWidget(errorMenus[i], int(i) + 1, 1);
  }
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(int(kErrorMenus.size()) + 1, 1);
  PageControl2->addTab(tab, QStringLiteral("Обработка ошибок"));
}

// Walks up through the owner records until a table holds a record named after the menus table
// whose value is a table. Returns nothing when no table is shown or no ancestor has such a record.
KT_TABLE* Ted_menu::MenuList() const {
  // The menus hang under the root of the database the shown menu belongs to.
  for (const KT_TABLE* table = ShownObject(); table;
       table = table->OwnerRecord() ? table->OwnerRecord()->Table() : nullptr) {
    const KT_RECORD* menus = table->FindRecord(schema::kMenusTable.name);
    if (auto* list = menus ? menus->ValueAs<KT_TABLE>() : nullptr) return list;
  }
  return nullptr;
}

// Captions in the order of ListVisibleChildren. Both CopyFrom and MenuChosen take an index in this
// list as a position in that same child order.
QStringList Ted_menu::MenuCaptions() const {
  QStringList captions;
  if (KT_TABLE* list = MenuList()) {
    RecordList children;
    list->ListVisibleChildren(children);
    for (const RecordListEntry& entry : children) captions << ToQt(entry.text);
  }
  return captions;
}

void Ted_menu::LoadObject(KT_TABLE& table) {
  TKT_EDITOR::LoadObject(table);
  RefreshCaption();
  const QStringList menus = MenuCaptions();

  if (EditBinding* desc = Binder().BindEdit(me_00, table, "Desc")) {
    connect(desc, &EditBinding::Stored, this, &Ted_menu::RefreshCaption, Qt::UniqueConnection);
  }
  if (KT_RECORD* message = table.FindRecord("Message")) voice->Bind(*message);

  // The group is hidden while the rows are reset, so all their show and hide changes take effect
  // together when it reappears.
  GroupBox3->hide();
  for (int i = 0; i < kRowCount; ++i) {
    ActionRow& row = rows[std::size_t(i)];
    SetItems(row.cb_Menu, menus);
    KT_RECORD* record = table.FindRecord(RowKey(i));
    // A row whose key the table lacks is disabled and is not set up.
    row.panel->setEnabled(record != nullptr);
    if (record) SetUpRow(row, *record);
  }
  GroupBox3->show();

  for (std::size_t i = 0; i < errorMenus.size(); ++i) {
    SetItems(errorMenus[i], menus);
    Binder().BindCombo(errorMenus[i], table, kErrorMenus[i].key);
  }
  for (std::size_t i = 0; i < timers.size(); ++i) Binder().BindEdit(timers[i], table, kTimers[i].key);

  SetItems(cb_Copy, menus);
  // No entry is preselected, so the copy box starts empty.
  cb_Copy->setCurrentIndex(-1);
}

void Ted_menu::LeavePage() {
  voice->Leave();
}

// Fills the action list from the visible entries of the action's catalogue, then binds the list
// and the digits edit to the record. row.wired limits the Stored connections to the first set-up
// of each row. Those lambdas capture the row by reference, which holds because the row lives in
// the member array.
void Ted_menu::SetUpRow(ActionRow& row, KT_RECORD& record) {
  row.record = &record;
  auto* action = record.ValueAs<KT_ACTION>();
  QStringList captions;
  if (action) {
    RecordList entries;
    if (action->Catalogue()) action->Catalogue()->ListVisibleChildren(entries);
    for (const RecordListEntry& entry : entries) captions << ToQt(entry.text);
  }
  SetItems(row.cb_Action, captions);
  ComboBinding& choice = Binder().BindCombo(row.cb_Action, record);
  EditBinding& digits = Binder().BindEdit(row.ed_Digits, record);
  if (!row.wired) {
    connect(&choice, &ComboBinding::Stored, this, [this, &row](bool accepted) { ActionChosen(row, accepted); });
    connect(&digits, &EditBinding::Stored, this, [this, &row] { RefreshRow(row); });
    row.wired = true;
  }
  RefreshRow(row);
}

void Ted_menu::RefreshRow(ActionRow& row) {
  row.cb_Action->setToolTip(row.cb_Action->currentText());
  auto* action = row.record ? row.record->ValueAs<KT_ACTION>() : nullptr;
  // A row without an action, or whose record displays "NULL", shows no parameter control at all.
  if (!action || row.record->GetDisplayText() == "NULL") {
    ShowEnabled(row.ed_Digits, false);
    ShowEnabled(row.cb_Menu, false);
    ShowEnabled(row.bt_Special, false);
    return;
  }
  if (action->GetName() == schema::kActionToMenu) {
    ShowEnabled(row.ed_Digits, false);
    ShowEnabled(row.bt_Special, false);
    ShowEnabled(row.cb_Menu, true);
    const std::string shown = action->GetDisplayText();
    const QSignalBlocker block(row.cb_Menu);
    bool ok = false;
    // The menu index is read from the first two characters of the action's display text, so "07"
    // selects menu 7. A non-number, or an index past the end of the list, leaves no entry
    // selected.
    const int menu = ToQt(shown.substr(0, 2)).toInt(&ok);
    row.cb_Menu->setCurrentIndex(ok && menu < row.cb_Menu->count() ? menu : -1);
    return;
  }
  ShowEnabled(row.cb_Menu, false);
  ShowEnabled(row.ed_Digits, true);
  row.ed_Digits->setText(ToQt(action->GetTargetText()));
  row.ed_Digits->setToolTip(ToQt(action->GetArgumentHint()));
  const KT_CODE* parameter = action->Parameter();
  // The specials button appears only when the action has a parameter whose spec declares special
  // combinations.
  ShowEnabled(row.bt_Special, parameter && parameter->Spec().HasSpecials());
}

void Ted_menu::ActionChosen(ActionRow& row, bool accepted) {
  auto* action = row.record ? row.record->ValueAs<KT_ACTION>() : nullptr;
  // An accepted choice of the go-to-menu action starts the record at "00", the first menu, in the
  // same two-digit form that MenuChosen writes.
  if (accepted && action && action->GetName() == schema::kActionToMenu) row.record->SetText("00");
  RefreshRow(row);
  // Focus moves to the digits edit only when the refreshed row has enabled it.
  if (row.ed_Digits->isEnabled()) row.ed_Digits->setFocus(Qt::OtherFocusReason);
}

void Ted_menu::MenuChosen(ActionRow& row, int index) {
  if (!row.record || index < 0) return;
  // Writes the index as two digits: 3 becomes "03" and 12 stays "12".
  row.record->SetText(index < 10 ? "0" + std::to_string(index) : std::to_string(index));
  RefreshRow(row);
}

void Ted_menu::OpenSpecial(ActionRow& row) {
  if (!row.record) return;
  // The record's value opens its own editor and is handed the digits edit. Afterwards the focus
  // goes back to that edit if it is enabled.
  row.record->Value().ShowEditor(std::any(), std::any(row.ed_Digits));
  if (row.ed_Digits->isEnabled()) row.ed_Digits->setFocus(Qt::OtherFocusReason);
}

void Ted_menu::CopyFrom(int menuIndex) {
  KT_TABLE* target = ShownObject();
  KT_TABLE* list = MenuList();
  RecordList menus;
  if (list) list->ListVisibleChildren(menus);
  // The index is taken as a position among the current visible children. Any index outside them
  // gives no source, and the method returns without asking.
  KT_RECORD* sourceRecord =
      menuIndex >= 0 && menuIndex < int(menus.size()) ? menus[std::size_t(menuIndex)].record : nullptr;
  auto* source = sourceRecord ? dynamic_cast<KT_TABLE*>(&sourceRecord->Value()) : nullptr;
  if (!target || !source) return;
  const std::string targetCaption = target->GetDescription();
  // The target is named by its description up to the first colon; with no colon the whole
  // description is used.
  const std::string question = "Копировать данные из " + source->GetDescription() + " в " +
                               targetCaption.substr(0, targetCaption.find(':')) + "?";
  if (Context().Prompt().ShowQuery(question) == ModalResult::Yes) CopyRecords(*source, *target);
  // The page is loaded again whatever the answer, so it shows what the table now holds.
  LoadObject(*target);
}

}  // namespace quillon
