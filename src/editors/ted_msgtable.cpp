/*
 * Shows the six service messages of a table in a two-column grid: the first column holds each
 * caption from a fixed definition list, the second holds the file value of the record named by
 * that definition's key. Picking a row calls SelectMessage, which fills the description box from
 * the same list, looks the record up in the shown table and binds the voice-file field to it.
 * LoadObject has to come first; until a table is shown the file column stays empty and the voice
 * field is left unbound. Message numbers run 1 to 6, one more than the grid row.
 */
#include "editors/ted_msgtable.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

#include "editors/qt_text.h"
#include "editors/voice_file_field.h"
#include "model/kt_table.h"

namespace quillon {

namespace {

// Fixed data of one message: its grid caption, the key of its record in the table, and the two
// texts that SelectMessage joins with a blank line in the description box.
struct MessageDef {
  const char* caption;
  const char* key;
  const char* description;
  const char* builtIn;
};

// Entry i is grid row i and message number i + 1, so the order here fixes both; the array size is
// tied to kMessages.
constexpr std::array<MessageDef, Ted_msgtable::kMessages> kMessageDefs{{
    {"Перед переводом вызова", "MsgBeforeXfer", "Сообщение, которое выдается пользователю перед переводом вызова.",
     "Встроенный текст: отсутствует"},
    {"Перед соединением", "MsgAfterXfer", "Сообщение, которое выдается вызванному абоненту перед соединением",
     "Встроенный текст: отсутствует"},
    {"Перед записью соощения в почтовый ящик", "MsgBeforeLeaveMsg",
     "Сообщение, которое выдается пользователю перед записью сообщения в почтовый ящик",
     "Встроенный текст: 'Оставьте сообщение после сигнала, по завершении нажмите # или повесьте трубку'"},
    {"После записи сообщения в почтовый ящик", "MsgAfterLeaveMsg",
     "Сообщение, которое выдается пользователю после записи сообщения в почтовый ящик",
     "Встроенный текст: 'Нажмите 1, чтобы прослушать сообщение, 2, чтобы запистть сообщение заново, или повесьте "
     "трубку'"},
    {"Ошибка записи сообщения в почтовый ящик", "MsgLeaveMsgFailed", "Сообщение об ошибке записи в почтовый ящик",
     "Встроенный текст: 'Сообщение не записано'"},
    {"Переполнение почтового ящика", "MsgMailboxFull", "Сообщение о переполнении почтового ящика",
     "Встроенный текст: 'Почтовый ящик переполнен'"},
}};

// Maps a 1-based message number to its entry, e.g. 3 gives index 2; at() throws std::out_of_range
// for numbers outside 1 to 6.
const MessageDef& DefOf(int message) {
  return kMessageDefs.at(std::size_t(message - 1));
}

}  // namespace

Ted_msgtable::Ted_msgtable(EditorContext& context, QWidget* parent) : TKT_EDITOR(context, parent) {
  setObjectName(QStringLiteral("ed_msgtable"));
  GroupBox1 = new QGroupBox(pnl_middle);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));

  sg_Messages = new QTableWidget(kMessages, 2, GroupBox1);
  sg_Messages->setObjectName(QStringLiteral("sg_Messages"));
  sg_Messages->setHorizontalHeaderLabels({QStringLiteral("Сообщение"), QStringLiteral("Файл")});
  sg_Messages->verticalHeader()->hide();
  sg_Messages->setSelectionBehavior(QAbstractItemView::SelectRows);
  sg_Messages->setSelectionMode(QAbstractItemView::SingleSelection);
  sg_Messages->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sg_Messages->setShowGrid(true);
  sg_Messages->setWordWrap(false);
  // At least 20 pixels, otherwise the font height plus 6; a 16-pixel font gives 22.
  const int rowHeight = std::max(20, fontMetrics().height() + 6);
  sg_Messages->verticalHeader()->setDefaultSectionSize(rowHeight);
  sg_Messages->setColumnWidth(0, 343);
  sg_Messages->horizontalHeader()->setStretchLastSection(true);
  sg_Messages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // All six rows in view, no scrolling.
  sg_Messages->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With content-sized height and a fixed vertical policy, the grid takes exactly its rows'
  // height, and the description box below receives the spare space.
  sg_Messages->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  sg_Messages->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  for (int row = 0; row < kMessages; ++row) {
    sg_Messages->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(kMessageDefs[std::size_t(row)].caption)));
    sg_Messages->setItem(row, 1, new QTableWidgetItem);
  }
  // The row + 1 != selected_ test stops re-entry: SelectMessage sets selected_ before it moves the
  // current cell, so the signal that move raises is ignored. A row of -1, meaning no current cell,
  // is ignored as well.
  connect(sg_Messages, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row >= 0 && row + 1 != selected_) SelectMessage(row + 1);
  });

  mem_Desc = new QPlainTextEdit(GroupBox1);
  mem_Desc->setObjectName(QStringLiteral("mem_Desc"));
  mem_Desc->setReadOnly(true);
  mem_Desc->setFrameShape(QFrame::NoFrame);
  mem_Desc->setFocusPolicy(Qt::NoFocus);
  // Gives the read-only description the window colour, so it reads as plain text rather than as an
  // input box.
  QPalette memo = mem_Desc->palette();
  memo.setColor(QPalette::Base, palette().color(QPalette::Window));
  mem_Desc->setPalette(memo);

  voice = new VoiceFileField(Context(), GroupBox1);
  voice->lbl_Name->setText(QStringLiteral("Имя файла: "));
  voice->me_File->setObjectName(QStringLiteral("me"));
  voice->bt_Load->setObjectName(QStringLiteral("btOpen"));
  voice->bt_Load->setText(QStringLiteral("Обзор  ..."));
  voice->bt_Clear->setObjectName(QStringLiteral("bt_Remove"));
  voice->bt_Clear->setText(QStringLiteral("Очистить ..."));
  voice->SetOverwrite(true);
  // Only the selected row's file text is refreshed; while selected_ is 0, RefreshFileColumn
  // rejects the number and changes nothing.
  connect(voice, &VoiceFileField::Stored, this, [this] { RefreshFileColumn(selected_); });

  auto* column = new QVBoxLayout(GroupBox1);
  column->addWidget(sg_Messages);
  column->addWidget(mem_Desc, 1);
  column->addWidget(voice);
  auto* fill = new QVBoxLayout(pnl_middle);
  fill->setContentsMargins(4, 0, 4, 4);
  fill->addWidget(GroupBox1);
}

void Ted_msgtable::LoadObject(KT_TABLE& table) {
  TKT_EDITOR::LoadObject(table);
  RefreshCaption();
  for (int message = 1; message <= kMessages; ++message) RefreshFileColumn(message);
  // SelectMessage(1) does not compare with selected_, so it always rebinds the voice field to the
  // new table's record, even when row 0 was already current.
  selected_ = 0;
  SelectMessage(1);
}

void Ted_msgtable::LeavePage() {
  voice->Leave();
}

void Ted_msgtable::SelectMessage(int message) {
  // Numbers outside 1 to 6 leave the selection, the text and the binding unchanged.
  if (message < 1 || message > kMessages) return;
  selected_ = message;
  if (sg_Messages->currentRow() != message - 1) sg_Messages->setCurrentCell(message - 1, 0);
  stCaption->setText(QStringLiteral("служебные сообщения"));
  const MessageDef& def = DefOf(message);
  mem_Desc->setPlainText(QString::fromUtf8(def.description) + QStringLiteral("\n\n") + QString::fromUtf8(def.builtIn));
  const KT_TABLE* table = ShownObject();
  // current_ stays null when no table is shown or the table has no record with this key; the voice
  // field is then released rather than left on another table's record.
  current_ = table ? table->FindRecord(def.key) : nullptr;
  if (current_) {
    voice->Bind(*current_);
  } else {
    voice->Leave();
  }
}

void Ted_msgtable::RefreshFileColumn(int message) {
  const KT_TABLE* table = ShownObject();
  if (!table || message < 1 || message > kMessages) return;
  const KT_RECORD* record = table->FindRecord(DefOf(message).key);
  // A missing record gives an empty cell instead of keeping the old text.
  sg_Messages->item(message - 1, 1)->setText(record ? ToQt(record->GetValue()) : QString());
}

}  // namespace quillon
