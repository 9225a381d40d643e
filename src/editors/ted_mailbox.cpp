/*
 * Edits one voice mailbox table. The constructor builds a copy chooser in the header, four tabs of
 * controls in the middle, and create and delete buttons in the footer. LoadObject decides from the
 * owner number whether the mailbox is free. It then shows either only the create button, or the
 * tabs, the delete button and the chooser; while the mailbox is in use it binds every control to
 * its record key, and in both cases it refills the copy list. Create, delete and copy write
 * records directly and then load the page again. Create and delete also reselect the tree node
 * through Reload.
 */
#include "editors/ted_mailbox.h"

#include <QCheckBox>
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
#include "model/kt_table.h"
#include "model/text.h"
#include "model/user_prompt.h"
#include "schema/tree_schema.h"

namespace quillon {

namespace {

// Fixed widths in pixels: short numeric settings get the narrow edit, phone numbers and the
// password the wide one.
constexpr int kNumberWidth = 70;
constexpr int kPhoneWidth = 200;
// The owner's number becomes the first password, as far as a password can hold it.
constexpr std::size_t kPasswordLength = 10;
// Keys read and written outside the bindings. The owner number decides whether a mailbox is free,
// and CopyFrom skips both keys when copying.
constexpr const char* kOwnerKey = "OwnerNum";
constexpr const char* kPasswordKey = "Pwd";
// Text that marks a free mailbox in the mailbox list captions. FillCopyList drops every caption
// that contains it, so free mailboxes are never offered as a source.
constexpr const char* kFreeMark = "свободен";

// Sets an 11-pixel Verdana font and black window and text colours on one widget. Only the copy
// label and list are given this look.
void UseVerdanaBlack(QWidget* widget) {
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(11);
  widget->setFont(font);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Text, Qt::black);
  widget->setPalette(palette);
}

// A tab holding one titled group; the group's layout is a grid of label and control rows.
QGridLayout* AddGroupTab(QTabWidget* tabs, const QString& caption, bool boldMaroon = false) {
  auto* tab = new QWidget;
  auto* group = new QGroupBox(caption, tab);
  if (boldMaroon) {
    group->setObjectName(QStringLiteral("GroupBox1"));
    // The object name scopes the style sheet selector to this one group box. The maroon bold title
    // therefore does not spread to the widgets inside it.
    group->setStyleSheet(QStringLiteral("QGroupBox#GroupBox1 { color: maroon; font-weight: bold; }"));
  }
  auto* fill = new QVBoxLayout(tab);
  fill->addWidget(group);
  tabs->addTab(tab, caption);
  auto* grid = new QGridLayout(group);
  // Only the empty third column stretches, so labels and edits keep their widths at the left of
  // the group.
  grid->setColumnStretch(2, 1);
  return grid;
}

QLineEdit* AddEditRow(QGridLayout* grid, const QString& caption, const QString& name, int width) {
  // The label and edit are parented to the group that owns the grid. Each call puts them on the
  // row after those already in use, so the rows appear in the order of the calls.
  QWidget* parent = grid->parentWidget();
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFixedWidth(width);
  auto* label = new QLabel(caption, parent);
  label->setBuddy(edit);
  const int row = grid->rowCount();
  grid->addWidget(label, row, 0);
  grid->addWidget(edit, row, 1);
  return edit;
}

void AddFullRow(QGridLayout* grid, QWidget* widget) {
  // Spans all three grid columns on a new row; used for check boxes, radio groups and the voice
  // field.
  grid->addWidget(widget, grid->rowCount(), 0, 1, 3);
}

void Finish(QGridLayout* grid) {
  // An empty stretching row below the last one keeps the rows packed at the top of the group.
  grid->setRowStretch(grid->rowCount(), 1);
}

// Shows or hides a control and enables it with it: hidden controls never take the focus.
void ShowEnabled(QWidget* widget, bool on) {
  widget->setVisible(on);
  widget->setEnabled(on);
  if (on) widget->raise();
}

// A mailbox is free when it has no owner record, or when the owner's display text is empty or a
// single dash. For example "-" counts as free and "201" as in use.
bool IsFree(const KT_TABLE& mailbox) {
  const KT_RECORD* owner = mailbox.FindRecord(kOwnerKey);
  const std::string number = owner ? owner->GetDisplayText() : std::string();
  return number.empty() || number == "-";
}

// Cuts by characters rather than bytes, so a multi-byte UTF-8 character is never split. For
// example FirstChars("12345678901", 10) gives "1234567890", and a shorter text comes back whole.
std::string FirstChars(const std::string& text, std::size_t count) {
  const std::u32string chars = DecodeUtf8(text);
  return EncodeUtf8(std::u32string_view(chars).substr(0, count));
}

// Returns the text from character first onward. A start past the end is clamped to the size and
// gives an empty string.
std::string CharsFrom(const std::string& text, std::size_t first) {
  const std::u32string chars = DecodeUtf8(text);
  return EncodeUtf8(std::u32string_view(chars).substr(std::min(first, chars.size())));
}

}  // namespace

Ted_mailbox::Ted_mailbox(EditorContext& context, QWidget* parent) : TKT_EDITOR(context, parent) {
  setObjectName(QStringLiteral("ed_mailbox"));

  const CopyChooser chooser = AddCopyChooser(pnl_top, QStringLiteral("lb_Copy"));
  lb_Copy = chooser.label;
  cb_Copy = chooser.list;
  UseVerdanaBlack(lb_Copy);
  UseVerdanaBlack(cb_Copy);
  // textActivated fires only on a user's choice, so refilling the list in FillCopyList never
  // starts a copy.
  connect(cb_Copy, &QComboBox::textActivated, this, &Ted_mailbox::CopyFrom);

  PageControl1 = new QTabWidget(pnl_middle);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->tabBar()->setMouseTracking(true);
  auto* fill = new QVBoxLayout(pnl_middle);
  fill->setContentsMargins(4, 0, 4, 4);
  fill->addWidget(PageControl1);
  // The tabs are added in call order: main, greeting, announcements, forwarding.
  BuildMainTab();
  BuildGreetingTab();
  BuildAnnounceTab();
  BuildForwardTab();

  bt_DeleteMailbox = new QPushButton(QStringLiteral("Удалить почтовый ящик"), pnl_bottom);
  bt_DeleteMailbox->setObjectName(QStringLiteral("bt_DeleteMailbox"));
  bt_CreateMailbox = new QPushButton(QStringLiteral("Создать почтовый ящик"), pnl_bottom);
  bt_CreateMailbox->setObjectName(QStringLiteral("bt_CreateMailbox"));
  auto* buttons = new QHBoxLayout(pnl_bottom);
  buttons->setContentsMargins(8, 4, 8, 6);
  // One place for both: a mailbox shows either its creation or its deletion.
  buttons->addWidget(bt_DeleteMailbox);
  buttons->addWidget(bt_CreateMailbox);
  buttons->addStretch();
  // The footer is shown here so that this page displays its create and delete buttons.
  pnl_bottom->show();
  connect(bt_CreateMailbox, &QPushButton::clicked, this, &Ted_mailbox::CreateMailbox);
  connect(bt_DeleteMailbox, &QPushButton::clicked, this, &Ted_mailbox::DeleteMailbox);
}

void Ted_mailbox::BuildMainTab() {
  QGridLayout* grid = AddGroupTab(PageControl1, QStringLiteral("Основные"), true);
  me_01 = AddEditRow(grid, QStringLiteral("Номер владельца ящика"), QStringLiteral("me_01"), kPhoneWidth);
  me_01->setEnabled(false);  // set by the creation only
  me_02 = AddEditRow(grid, QStringLiteral("Пароль владельца ящика"), QStringLiteral("me_02"), kPhoneWidth);
  me_03 = AddEditRow(grid, QStringLiteral("Емкость ящика в минутах"), QStringLiteral("me_03"), kNumberWidth);
  me_04 = AddEditRow(grid, QStringLiteral("Максимальное количество сообщений в ящике"), QStringLiteral("me_04"),
                     kNumberWidth);
  me_05 = AddEditRow(grid, QStringLiteral("Количество дней хранения сообщения"), QStringLiteral("me_05"), kNumberWidth);
  ch_06 = new QCheckBox(QStringLiteral("Автоматически удалять старые сообщения при переполнении ящика"),
                        grid->parentWidget());
  ch_06->setObjectName(QStringLiteral("ch_06"));
  AddFullRow(grid, ch_06);
  rg_12 = MakeRadioGroup(grid->parentWidget(), QStringLiteral("rg_12"), QStringLiteral("Сообщения воспроизводятся"),
                         {QStringLiteral("в порядке поступления"), QStringLiteral("в обратном порядке")}, 2);
  AddFullRow(grid, rg_12.box);
  Finish(grid);
}

void Ted_mailbox::BuildGreetingTab() {
  QGridLayout* grid = AddGroupTab(PageControl1, QStringLiteral("Приветствие"));
  voice = new VoiceFileField(Context(), grid->parentWidget());
  voice->lbl_Name->setText(QStringLiteral("Приветствие владельца ящика"));
  voice->me_File->setObjectName(QStringLiteral("me_10"));
  voice->bt_Load->setObjectName(QStringLiteral("btnLoadMsg"));
  voice->bt_Clear->setObjectName(QStringLiteral("btnClearMsg"));
  // A greeting of the same name already in the folder is kept and used.
  voice->SetOverwrite(false);
  // Storing a greeting file refreshes the page caption.
  connect(voice, &VoiceFileField::Stored, this, &Ted_mailbox::RefreshCaption);
  AddFullRow(grid, voice);
  rg_11 =
      MakeRadioGroup(grid->parentWidget(), QStringLiteral("rg_11"), QStringLiteral("Воспроизводить приветствие "),
                     {QStringLiteral("только при переводе на п/я по «занято/нет ответа»"), QStringLiteral("всегда")});
  AddFullRow(grid, rg_11.box);
  Finish(grid);
}

void Ted_mailbox::BuildAnnounceTab() {
  QGridLayout* grid = AddGroupTab(PageControl1, QStringLiteral("Оповещения"));
  rg_20 =
      MakeRadioGroup(grid->parentWidget(), QStringLiteral("rg_20"), QStringLiteral("Способ оповещения о сообщениях: "),
                     {QStringLiteral("без оповещений"), QStringLiteral("индикатором сообщений на ТА"),
                      QStringLiteral("звонком на номер абонента ")});
  AddFullRow(grid, rg_20.box);
  me_21 = AddEditRow(grid, QStringLiteral("Интервал оповещений, мин"), QStringLiteral("me_21"), kNumberWidth);
  me_22 = AddEditRow(grid, QStringLiteral("Количество звонков при оповещении"), QStringLiteral("me_22"), kNumberWidth);
  me_23 = AddEditRow(grid, QStringLiteral("Номер телефона для оповещения"), QStringLiteral("me_23"), kPhoneWidth);
  Finish(grid);
}

void Ted_mailbox::BuildForwardTab() {
  QGridLayout* grid = AddGroupTab(PageControl1, QStringLiteral("Переадресация"));
  rg_30 = MakeRadioGroup(
      grid->parentWidget(), QStringLiteral("rg_30"), QStringLiteral("Режим переадресации звонков"),
      {QStringLiteral("отключена"), QStringLiteral("на другой номер"), QStringLiteral("на почтовый ящик")});
  AddFullRow(grid, rg_30.box);
  me_31 =
      AddEditRow(grid, QStringLiteral("Количество звонков при переадресации"), QStringLiteral("me_31"), kNumberWidth);
  me_32 = AddEditRow(grid, QStringLiteral("Номер телефона для переадресации"), QStringLiteral("me_32"), kPhoneWidth);
  Finish(grid);
}

void Ted_mailbox::LoadObject(KT_TABLE& table) {
  TKT_EDITOR::LoadObject(table);
  RefreshCaption();
  // Every visibility choice below follows from this one flag. The delete button and the tabs
  // appear exactly when the create button does not.
  const bool free = IsFree(table);
  ShowEnabled(PageControl1, !free);
  ShowEnabled(bt_CreateMailbox, free);
  ShowEnabled(bt_DeleteMailbox, !free);
  lb_Copy->setVisible(!free);
  cb_Copy->setVisible(!free);

  if (free) {
    // A free mailbox binds nothing. The greeting field is left as it is when the page is left.
    voice->Leave();
  } else {
    struct EditField {
      QLineEdit* edit;
      const char* key;
    };
    // Edit controls paired with their record keys. Where BindEdit returns no binding, nothing is
    // connected for that edit.
    const EditField edits[] = {{me_01, kOwnerKey},           {me_02, kPasswordKey},    {me_03, "MaxSizeMin"},
                               {me_04, "MaxMsgs"},           {me_05, "DaysToKeep"},    {me_21, "AnnouncePeriodMin"},
                               {me_22, "AnnounceWaitRings"}, {me_23, "AnnouncePhone"}, {me_31, "CallFwdWaitRings"},
                               {me_32, "CallFwdNum"}};
    for (const EditField& field : edits) {
      if (EditBinding* binding = Binder().BindEdit(field.edit, table, field.key)) {
        // UniqueConnection stops a binding object that is returned again on a later load from
        // being connected a second time, which would refresh the caption twice.
        connect(binding, &EditBinding::Stored, this, &Ted_mailbox::RefreshCaption, Qt::UniqueConnection);
      }
    }
    // Disabled again after binding, so the owner number cannot be typed on the page; only
    // CreateMailbox writes it.
    me_01->setEnabled(false);
    Binder().BindCheck(ch_06, table, "AutoRemoveOld");
    Binder().BindRadio(rg_12.box, rg_12.group, table, "ReverseOrder");
    Binder().BindRadio(rg_11.box, rg_11.group, table, "AlwaysPlayGreeting");
    Binder().BindRadio(rg_20.box, rg_20.group, table, "AnnounceMode");
    Binder().BindRadio(rg_30.box, rg_30.group, table, "CallFwdMode");
    // The greeting player is bound only when the table has a "Greet" record.
    if (KT_RECORD* greeting = table.FindRecord("Greet")) voice->Bind(*greeting);
  }
  // The list is refilled even for a free mailbox, whose chooser is hidden.
  FillCopyList(table);
}

// Offers the visible mailboxes of the list above this one, leaving out free ones and this one
// itself. This mailbox is recognised by comparing each caption with its own description.
void Ted_mailbox::FillCopyList(const KT_TABLE& mailbox) {
  const std::string own = mailbox.GetDescription();
  QStringList entries;
  for (const QString& caption : VisibleCaptions(ListAbove(mailbox, schema::kMailboxesTable.name))) {
    if (!caption.contains(QString::fromUtf8(kFreeMark)) && FromQt(caption) != own) entries << caption;
  }
  ReplaceItems(cb_Copy, entries);
  // No entry is preselected, so the box starts empty.
  cb_Copy->setCurrentIndex(-1);
  // Sets the height of the open list. For example, 3 entries show 3 rows, no entries still shows 1
  // row, and a long list is capped at kMaxDropDownRows.
  cb_Copy->setMaxVisibleItems(std::min<int>(kMaxDropDownRows, std::max<int>(1, int(entries.size()))));
  lb_Copy->setEnabled(!entries.isEmpty());
  cb_Copy->setEnabled(!entries.isEmpty());
}

void Ted_mailbox::LeavePage() {
  voice->Leave();
}

void Ted_mailbox::Reload() {
  KT_TABLE* mailbox = ShownObject();
  if (!mailbox) return;
  LoadObject(*mailbox);
  Context().SelectTable(*mailbox);
}

// If the prompt returns no text or there is no owner record, nothing is written, but the page
// still reloads. The password takes the first ten characters of the value read back from the owner
// record, not of the typed text: an owner of "2015550123456" gives the password "2015550123".
void Ted_mailbox::CreateMailbox() {
  KT_TABLE* mailbox = ShownObject();
  if (!mailbox) return;
  const std::optional<std::string> owner =
      Context().Prompt().AskText("Создать почтовый ящик", "Номер владельца почтового ящика", "");
  KT_RECORD* ownerRecord = mailbox->FindRecord(kOwnerKey);
  KT_RECORD* password = mailbox->FindRecord(kPasswordKey);
  if (owner && ownerRecord) {
    ownerRecord->SetValue(*owner);
    if (password) password->SetValue(FirstChars(ownerRecord->GetValue(), kPasswordLength));
  }
  Reload();
}

void Ted_mailbox::DeleteMailbox() {
  KT_TABLE* mailbox = ShownObject();
  if (!mailbox) return;
  // Any answer but Yes leaves the mailbox untouched and skips the reload.
  if (Context().Prompt().ShowQuery("Ящик будет удален. Продолжить?") != ModalResult::Yes) return;
  // Emptying the owner number is what frees the mailbox. The other settings keep their values, and
  // IsFree now sees an empty number.
  if (KT_RECORD* owner = mailbox->FindRecord(kOwnerKey)) owner->SetValue("");
  Reload();
}

void Ted_mailbox::CopyFrom(const QString& chosen) {
  KT_TABLE* target = ShownObject();
  if (!target) return;
  const KT_TABLE* list = ListAbove(*target, schema::kMailboxesTable.name);
  // The chosen caption is looked up again among the current visible captions. An unknown caption
  // gives -1, for which VisibleChildAt returns no table, so the method stops there.
  const int position = int(VisibleCaptions(list).indexOf(chosen));
  KT_TABLE* source = VisibleChildAt(list, position);
  if (!source) return;
  // "ящик 3: 201" is named "ящика 3: 201" in the question.
  const std::string sourceName = "ящика" + CharsFrom(FromQt(chosen), 4);
  const std::string targetCaption = target->GetDescription();
  // The target is named by its description up to the first colon, so "ящик 5: 305" gives "ящик 5".
  // Without a colon, find returns npos and substr keeps the whole description.
  const std::string question =
      "Копировать данные из " + sourceName + " в " + targetCaption.substr(0, targetCaption.find(':')) + "?";
  // A copy never takes over the other mailbox's owner or password.
  if (Context().Prompt().ShowQuery(question) == ModalResult::Yes)
    CopyRecords(*source, *target, {kOwnerKey, kPasswordKey});
  // The page is loaded again whatever the answer, so it shows what the table now holds.
  LoadObject(*target);
}

}  // namespace quillon
