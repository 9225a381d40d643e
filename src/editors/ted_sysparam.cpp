/*
 * Builds the device-wide settings page: a tab widget inside pnl_middle, with four tabs that the
 * constructor fills with unbound controls. LoadObject then binds every edit and radio group to the
 * record of the same key in the given table through Binder(), and copies record descriptions into
 * labels and group titles. The command codes are built from two parallel tables of keys and
 * object-name numbers. The "*#" buttons reach a code's record through the FieldBinding found as a
 * direct child of the code's edit, so they do nothing while the edit has no such child.
 */
#include "editors/ted_sysparam.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "editors/field_binding.h"
#include "editors/qt_text.h"
#include "model/kt_table.h"
#include "schema/sysparam_schema.h"

namespace quillon {

namespace {

// The edits of the codes hold at most this many characters; the value's own rule may stop earlier.
constexpr int kCodeEditLength = 32;
// Width for the password and code edits; kNumberEditWidth is used for the numeric interface and
// timing edits.
constexpr int kCodeEditWidth = 200;
constexpr int kNumberEditWidth = 70;
// Long captions of the command codes wrap onto a second line rather than push the edits off the page.
constexpr int kCodeCaptionWidth = 260;

// Parallel to kCodeNumbers: entry i is bound by this key and named with the i-th number, so index
// 6 becomes ed_38 with lb_38 and bt_38.
constexpr std::array<const char*, 13> kCodeKeys{"\u0421odeXferLocal",
                                                "CodeReturnLocal",
                                                "CodeXferCOCall",
                                                "CodeReturnCOCall",
                                                "COCallMask",
                                                "COCallSubst",
                                                "CodeMsgLampOn",
                                                "CodeMsgLampOff",
                                                "CodeRingback",
                                                "CodeBusy",
                                                "CodeDND",
                                                "CodeAnswer",
                                                "CodeDisc"};
// Numbers 36 and 37 have no row, which is why object names jump from 35 to 38.
constexpr std::array<int, 13> kCodeNumbers{30, 31, 32, 33, 34, 35, 38, 39, 40, 41, 42, 43, 44};
// Bound in order to ed_11 through ed_14.
constexpr std::array<const char*, 4> kInterfaceKeys{"DTMFLenMs", "FlashLenMs", "GainRxdB12", "GainTxdB12"};

// Ties the first code key to the schema's constant, so if either one changes alone the build
// fails.
static_assert(std::string_view(kCodeKeys[0]) == schema::kXferLocalKey);

// A maxLength of 0 leaves the edit's default limit; only ed_05 and the command codes pass
// kCodeEditLength.
QLineEdit* MakeEdit(QWidget* parent, const QString& name, int width, int maxLength = 0) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFixedWidth(width);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

// The buddy lets the label's shortcut focus the edit. The label is created without text, and
// LoadObject fills it from the record's description.
QLabel* MakeLabel(QWidget* parent, const QString& name, QLineEdit* buddy) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setBuddy(buddy);
  return label;
}

// A tab holding one titled group that fills it.
QGroupBox* AddGroupTab(QTabWidget* tabs, const QString& tabCaption, const QString& groupCaption) {
  auto* tab = new QWidget;
  auto* group = new QGroupBox(groupCaption, tab);
  auto* fill = new QVBoxLayout(tab);
  fill->addWidget(group);
  tabs->addTab(tab, tabCaption);
  return group;
}

}  // namespace

// The order of the Build calls sets the tab order: access, mode, interface, codes.
Ted_sysparam::Ted_sysparam(EditorContext& context, QWidget* parent) : TKT_EDITOR(context, parent) {
  setObjectName(QStringLiteral("ed_sysparam"));
  pc_sysparam = new QTabWidget(pnl_middle);
  pc_sysparam->setObjectName(QStringLiteral("pc_sysparam"));
  auto* fill = new QVBoxLayout(pnl_middle);
  fill->setContentsMargins(4, 0, 4, 4);
  fill->addWidget(pc_sysparam);
  BuildAccessTab();
  BuildModeTab();
  BuildInterfaceTab();
  BuildCodesTab();
}

// The lambda keeps the edit pointer, so each button opens the combinations of its own edit only.
QToolButton* Ted_sysparam::MakeSpecialButton(QWidget* parent, const QString& name, QLineEdit* edit) {
  auto* button = new QToolButton(parent);
  button->setText(QStringLiteral("*#"));
  button->setObjectName(name);
  button->setToolTip(QStringLiteral("Редактор спец. комбинаций"));
  connect(button, &QToolButton::clicked, this, [this, edit] { OpenSpecial(edit); });
  return button;
}

void Ted_sysparam::BuildAccessTab() {
  QGroupBox* access = AddGroupTab(pc_sysparam, QStringLiteral("Доступ"), QStringLiteral("Доступ"));

  auto* passwordBox = new QGroupBox(QStringLiteral("Пароль администратора"), access);
  ed_password1 = MakeEdit(passwordBox, QStringLiteral("ed_password1"), kCodeEditWidth);
  lb_password1 = MakeLabel(passwordBox, QStringLiteral("lb_password1"), ed_password1);
  // The second and third passwords are kept as loaded; only the first is for the user.
  ed_password2 = MakeEdit(passwordBox, QStringLiteral("ed_password2"), kCodeEditWidth);
  lb_password2 = MakeLabel(passwordBox, QStringLiteral("lb_password2"), ed_password2);
  ed_password3 = MakeEdit(passwordBox, QStringLiteral("ed_password3"), kCodeEditWidth);
  lb_password3 = MakeLabel(passwordBox, QStringLiteral("lb_password3"), ed_password3);
  // lb_password1 is hidden too, so the caption LoadObject writes into it is never seen; the group
  // title serves as the caption instead.
  for (QWidget* hidden :
       std::initializer_list<QWidget*>{lb_password1, lb_password2, ed_password2, lb_password3, ed_password3}) {
    hidden->hide();
  }
  auto* passwordRow = new QHBoxLayout(passwordBox);
  passwordRow->addWidget(ed_password1);
  passwordRow->addStretch();

  auto* codeBox = new QGroupBox(QStringLiteral("Код входа в режим настройки"), access);
  ed_05 = MakeEdit(codeBox, QStringLiteral("ed_05"), kCodeEditWidth, kCodeEditLength);
  bt_05 = MakeSpecialButton(codeBox, QStringLiteral("bt_05"), ed_05);
  auto* codeRow = new QHBoxLayout(codeBox);
  codeRow->addWidget(ed_05);
  codeRow->addWidget(bt_05);
  codeRow->addStretch();

  auto* column = new QVBoxLayout(access);
  column->addWidget(passwordBox);
  column->addWidget(codeBox);
  column->addStretch();
}

// The radio group box has its own title, so this tab is filled directly instead of through
// AddGroupTab.
void Ted_sysparam::BuildModeTab() {
  auto* tab = new QWidget;
  rg_SeparateTimetables = MakeRadioGroup(
      tab, QStringLiteral("rg_SeparateTimetables"), QStringLiteral("Расписания"),
      {QStringLiteral("Общее расписание для всех линий"), QStringLiteral("Свое расписание для каждой линии")});
  auto* column = new QVBoxLayout(tab);
  column->addWidget(rg_SeparateTimetables.box);
  column->addStretch();
  pc_sysparam->addTab(tab, QStringLiteral("Режим работы"));
}

void Ted_sysparam::BuildInterfaceTab() {
  QGroupBox* line = AddGroupTab(pc_sysparam, QStringLiteral("Интерфейс"), QStringLiteral("Интерфейс"));
  // These three groups get no title here; LoadObject sets each title from its record's
  // description.
  rg_10 = MakeRadioGroup(line, QStringLiteral("rg_10"), QString(),
                         {QStringLiteral("тональный"), QStringLiteral("импульсный")}, 2);
  rg_15 =
      MakeRadioGroup(line, QStringLiteral("rg_15"), QString(), {QStringLiteral("вкл."), QStringLiteral("выкл.")}, 2);
  rg_16 = MakeRadioGroup(line, QStringLiteral("rg_16"), QString(),
                         {QStringLiteral("полностью сопровождаемый "), QStringLiteral("контроль «занято»"),
                          QStringLiteral("несопровождаемый ")});

  auto* numbers = new QGridLayout;
  for (std::size_t i = 0; i < ed_11_14.size(); ++i) {
    // i + 1 gives names ed_11 to ed_14 and lb_11 to lb_14; the stretching third column keeps the
    // edits left-aligned.
    ed_11_14[i] = MakeEdit(line, QStringLiteral("ed_1%1").arg(i + 1), kNumberEditWidth);
    lb_11_14[i] = MakeLabel(line, QStringLiteral("lb_1%1").arg(i + 1), ed_11_14[i]);
    numbers->addWidget(lb_11_14[i], int(i), 0);
    numbers->addWidget(ed_11_14[i], int(i), 1);
  }
  numbers->setColumnStretch(2, 1);

  // No title is set on GroupBox6 here.
  GroupBox6 = new QGroupBox(line);
  GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
  ed_21 = MakeEdit(GroupBox6, QStringLiteral("ed_21"), kNumberEditWidth);
  lb_21 = MakeLabel(GroupBox6, QStringLiteral("lb_21"), ed_21);
  ed_22 = MakeEdit(GroupBox6, QStringLiteral("ed_22"), kNumberEditWidth);
  lb_22 = MakeLabel(GroupBox6, QStringLiteral("lb_22"), ed_22);
  auto* timing = new QGridLayout(GroupBox6);
  timing->addWidget(lb_21, 0, 0);
  timing->addWidget(ed_21, 0, 1);
  timing->addWidget(lb_22, 1, 0);
  timing->addWidget(ed_22, 1, 1);
  timing->setColumnStretch(2, 1);

  auto* choices = new QHBoxLayout;
  choices->addWidget(rg_10.box);
  choices->addWidget(rg_15.box);
  auto* column = new QVBoxLayout(line);
  column->addLayout(choices);
  column->addLayout(numbers);
  column->addWidget(rg_16.box);
  column->addWidget(GroupBox6);
  column->addStretch();
}

void Ted_sysparam::BuildCodesTab() {
  QGroupBox* commands =
      AddGroupTab(pc_sysparam, QStringLiteral("Коды связи с УАТС"), QStringLiteral("Команды связи с УАТС"));
  auto* grid = new QGridLayout(commands);
  grid->setVerticalSpacing(3);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    CodeRow& row = codes[i];
    row.key = kCodeKeys[i];
    const int number = kCodeNumbers[i];
    // Each code edit is limited to kCodeEditLength characters, and its label wraps at a fixed
    // width.
    row.edit = MakeEdit(commands, QStringLiteral("ed_%1").arg(number), kCodeEditWidth, kCodeEditLength);
    row.label = MakeLabel(commands, QStringLiteral("lb_%1").arg(number), row.edit);
    row.label->setWordWrap(true);
    row.label->setFixedWidth(kCodeCaptionWidth);
    row.button = MakeSpecialButton(commands, QStringLiteral("bt_%1").arg(number), row.edit);
    grid->addWidget(row.label, int(i), 0);
    grid->addWidget(row.edit, int(i), 1);
    grid->addWidget(row.button, int(i), 2);
  }
  grid->setColumnStretch(3, 1);
  // The stretch row after the last code, row 13, pushes all rows to the top of the group.
  grid->setRowStretch(int(codes.size()), 1);
}

// Base loading comes first because the bindings below use the table now shown. The ten fixed
// fields are listed first and the thirteen command codes are appended after them, so every code
// edit is bound the same way.
void Ted_sysparam::LoadObject(KT_TABLE& table) {
  TKT_EDITOR::LoadObject(table);
  RefreshCaption();

  struct EditField {
    QLineEdit* edit;
    // ed_05 is the only entry with a null caption, so no label is touched for it.
    QLabel* caption;  // nothing: the caption of the form stays
    const char* key;
  };
  std::vector<EditField> edits{
      {ed_password1, lb_password1, "Password[1]"},   {ed_password2, lb_password2, "Password[2]"},
      {ed_password3, lb_password3, "Password[3]"},   {ed_05, nullptr, "AdminModeCode"},
      {ed_11_14[0], lb_11_14[0], kInterfaceKeys[0]}, {ed_11_14[1], lb_11_14[1], kInterfaceKeys[1]},
      {ed_11_14[2], lb_11_14[2], kInterfaceKeys[2]}, {ed_11_14[3], lb_11_14[3], kInterfaceKeys[3]},
      {ed_21, lb_21, "WaitAfterPickupMs"},           {ed_22, lb_22, "InDiscLenMs"},
  };
  for (const CodeRow& row : codes) edits.push_back({row.edit, row.label, row.key});
  for (const EditField& field : edits) {
    // An empty set-up code is shown as "-"; entering it starts a new code on a clean line.
    const EditOptions options{TypingText::Whole, field.edit == ed_05};
    Binder().BindEdit(field.edit, table, field.key, options);
    // A label is filled only when it exists and the table has the record; if the record is
    // missing, the label keeps its current text.
    const KT_RECORD* record = table.FindRecord(field.key);
    if (field.caption && record) field.caption->setText(ToQt(record->Description()));
  }

  struct RadioField {
    const RadioGroup& radio;
    bool captionFromRecord;
    const char* key;
  };
  // The timetable group keeps its own title; the three interface groups take theirs from the
  // records.
  const RadioField radios[] = {{rg_SeparateTimetables, false, "SeparateTimetables"},
                               {rg_10, true, "PulseDialing"},
                               {rg_15, true, "AGCDisabled"},
                               {rg_16, true, "XferMode"}};
  for (const RadioField& field : radios) {
    Binder().BindRadio(field.radio.box, field.radio.group, table, field.key);
    const KT_RECORD* record = table.FindRecord(field.key);
    // The title is replaced only when the record exists.
    if (field.captionFromRecord && record) field.radio.box->setTitle(ToQt(record->Description()));
  }
}

void Ted_sysparam::OpenSpecial(QLineEdit* edit) {
  // Only direct children of the edit are searched. With no binding, or a binding without a record,
  // the click does nothing.
  const auto* binding = edit->findChild<FieldBinding*>(QString(), Qt::FindDirectChildrenOnly);
  KT_RECORD* record = binding ? binding->Record() : nullptr;
  // The editor is opened on the record's value, with an empty first argument and the edit passed
  // as the second.
  if (record) record->Value().ShowEditor(std::any(), std::any(edit));
}

}  // namespace quillon
