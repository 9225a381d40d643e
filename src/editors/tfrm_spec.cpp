/*
 * A modal dialog that builds a code's dial string from digits and the code's special combinations.
 * The text line me is the value being built: every change splits it again into tokens_ and shows
 * them in grd_dst, while grd_src lists the combinations that can be added. Add and Insert take the
 * piece for the selected grd_src row, asking for a number when the pattern has a parameter range;
 * Delete removes a token or a single character. gridActive_ records which of me and grd_dst last
 * lost the focus, and that decides whether Insert and Delete work on a token or at the caret. OK
 * writes the text back into the calling edit.
 */
#include "editors/tfrm_spec.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "editors/editor_context.h"
#include "editors/number_entry.h"
#include "editors/qt_text.h"
#include "editors/tab_order.h"
#include "model/device_configuration.h"
#include "model/kt_action.h"
#include "model/kt_code.h"
#include "model/user_prompt.h"
#include "model/value_text.h"
#include "schema/special_combinations.h"

namespace quillon {

namespace {

// Builds a read-only, headerless, single-row-selection grid with two columns: pattern and
// description.
QTableWidget* MakeGrid(QWidget* parent, const QString& name) {
  auto* grid = new QTableWidget(0, 2, parent);
  grid->setObjectName(name);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  // At least the classic widths, wider when the font needs it for the longest pattern.
  const int patternWidth = std::max(50, grid->fontMetrics().horizontalAdvance(QStringLiteral("*95XXX")) + 12);
  grid->setColumnWidth(0, patternWidth);
  grid->setColumnWidth(1, 390);
  grid->verticalHeader()->setDefaultSectionSize(std::max(15, grid->fontMetrics().height() + 4));
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setWordWrap(false);
  // The fixed width covers both columns, both frame edges and a vertical scroll bar. For example a
  // 50-pixel pattern column gives 50 + 390 + frames + scroll bar width.
  grid->setFixedWidth(patternWidth + 390 + 2 * grid->frameWidth() +
                      grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  return grid;
}

// The grid takes ownership of each new item. The current row is restored only when it still exists
// after the row count changes.
void FillGrid(QTableWidget* grid, const std::vector<std::pair<std::string, std::string>>& rows) {
  const int current = grid->currentRow();
  grid->setRowCount(int(rows.size()));
  for (int i = 0; i < int(rows.size()); ++i) {
    grid->setItem(i, 0, new QTableWidgetItem(ToQt(rows[i].first)));
    grid->setItem(i, 1, new QTableWidgetItem(ToQt(rows[i].second)));
  }
  if (current >= 0 && current < grid->rowCount()) grid->setCurrentCell(current, 0);
}

// The code a value's dial string belongs to: the code itself, or the parameter of an action.
KT_CODE* EditedCode(KT_TYPE& value) {
  // Any other value type gives null, and the dialog then works with the empty combination set.
  if (auto* code = dynamic_cast<KT_CODE*>(&value)) return code;
  if (auto* action = dynamic_cast<KT_ACTION*>(&value)) return action->Parameter();
  return nullptr;
}

}  // namespace

Tfrm_spec::Tfrm_spec(EditorContext& context, NumberEntry& numberEntry, QWidget* parent)
    : QDialog(parent), context_(context), numberEntry_(numberEntry) {
  KeepTabsInReadingOrder(this);
  setObjectName(QStringLiteral("frm_spec"));
  setWindowTitle(QStringLiteral("Редатирование специальных комбинаций"));
  setModal(true);

  me = new QLineEdit(this);
  me->setObjectName(QStringLiteral("me"));
  // Characters typed into the text line are limited to digits and '*'.
  me->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*]*")), me));
  grd_dst = MakeGrid(this, QStringLiteral("grd_dst"));
  grd_src = MakeGrid(this, QStringLiteral("grd_src"));
  bt_Add = new QPushButton(QStringLiteral("Добавить"), this);
  bt_Ins = new QPushButton(QStringLiteral("Вставить"), this);
  bt_Del = new QPushButton(QStringLiteral("Удалить"), this);
  bt_Ok = new QPushButton(QStringLiteral("OK"), this);
  bt_Cancel = new QPushButton(QStringLiteral("Отмена"), this);
  bt_Ok->setDefault(true);

  auto* lbl_me = new QLabel(QStringLiteral("Строка набора"), this);
  lbl_me->setBuddy(me);
  auto* lbl_dst = new QLabel(QStringLiteral("Состав строки"), this);
  auto* lbl_src = new QLabel(QStringLiteral("Доступные комбинации"), this);

  auto* editRow = new QHBoxLayout;
  editRow->addWidget(me, 1);
  editRow->addStretch(0);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(bt_Add);
  buttons->addWidget(bt_Ins);
  buttons->addWidget(bt_Del);
  buttons->addStretch();

  auto* dstRow = new QHBoxLayout;
  dstRow->addWidget(grd_dst);
  dstRow->addLayout(buttons);

  auto* okRow = new QHBoxLayout;
  okRow->addStretch();
  okRow->addWidget(bt_Ok);
  okRow->addWidget(bt_Cancel);

  auto* column = new QVBoxLayout(this);
  column->addWidget(lbl_me);
  column->addLayout(editRow);
  column->addWidget(lbl_dst);
  column->addLayout(dstRow, 1);
  column->addWidget(lbl_src);
  auto* srcRow = new QHBoxLayout;
  srcRow->addWidget(grd_src);
  srcRow->addStretch();
  column->addLayout(srcRow, 1);
  column->addLayout(okRow);
  grd_dst->setMinimumHeight(150);
  grd_src->setMinimumHeight(190);
  // Sized before the dialog fixes its own size, so the text line is exactly as wide as the token
  // grid.
  me->setFixedWidth(grd_dst->width());
  setFixedSize(sizeHint());

  // Both widgets report their focus changes to eventFilter, which keeps gridActive_.
  me->installEventFilter(this);
  grd_dst->installEventFilter(this);
  connect(me, &QLineEdit::textChanged, this, [this] { RefreshTokens(); });
  connect(bt_Add, &QPushButton::clicked, this, &Tfrm_spec::Add);
  // A double click on an available combination does the same as the Add button; the row and column
  // arguments are dropped.
  connect(grd_src, &QTableWidget::cellDoubleClicked, this, &Tfrm_spec::Add);
  connect(bt_Ins, &QPushButton::clicked, this, &Tfrm_spec::Insert);
  connect(bt_Del, &QPushButton::clicked, this, &Tfrm_spec::Delete);
  connect(bt_Ok, &QPushButton::clicked, this, &Tfrm_spec::WriteBack);
  connect(bt_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only a QLineEdit* in context counts as the calling edit, and parentControl is not used. exec
// blocks until the dialog closes.
void Tfrm_spec::ShowForm(KT_TYPE& value, const std::any&, const std::any& context) {
  QLineEdit* edit = nullptr;
  if (const auto* asEdit = std::any_cast<QLineEdit*>(&context)) edit = *asEdit;
  LoadObject(value, edit);
  // Centred only when the calling edit has a window other than this dialog.
  if (QWidget* owner = edit ? edit->window() : nullptr; owner && owner != this) {
    // Centred over the window the dialog was opened from.
    move(owner->geometry().center() - rect().center());
  }
  raise();
  exec();
}

void Tfrm_spec::HideForm() {
  hide();
}

void Tfrm_spec::LoadObject(KT_TYPE& value, QLineEdit* callingEdit) {
  callingEdit_ = callingEdit;
  const KT_CODE* code = EditedCode(value);
  spec_ = code ? &code->Spec() : &emptySpec_;
  // The blocker keeps setText from splitting the text against a set that is not fully loaded yet;
  // RefreshTokens runs explicitly at the end instead.
  const QSignalBlocker block(me);
  // The code's maximum length is raised to at least 1, so a maximum of 0 allows 1 character; with
  // no code the limit is 32767.
  me->setMaxLength(code ? std::max(1, int(code->MaxLength())) : 32767);
  me->setText(callingEdit ? callingEdit->text() : QString());
  std::vector<std::pair<std::string, std::string>> rows;
  for (const KT_RECORD_SPEC& combination : spec_->Entries())
    rows.emplace_back(combination.pattern, combination.description);
  // Emptying the grid first drops the previous row selection, which FillGrid would otherwise keep;
  // the first combination is then selected when there is one.
  grd_src->setRowCount(0);
  FillGrid(grd_src, rows);
  grd_src->setCurrentCell(rows.empty() ? -1 : 0, 0);
  grd_dst->setRowCount(0);
  RefreshTokens();
  // A fresh dialog starts in caret mode.
  gridActive_ = false;
  me->setFocus();
}

// The row must also be within the set's count. A pattern without a parameter range is used as it
// stands. Otherwise the number is asked within the range with the pattern's width, and a
// cancelled, unparseable or negative answer gives nothing, with a message for the last two.
std::optional<std::string> Tfrm_spec::PieceOfSelected() {
  const int row = grd_src->currentRow();
  if (row < 0 || row >= int(spec_->Count())) return std::nullopt;
  const KT_RECORD_SPEC& combination = spec_->At(std::size_t(row));
  const DeviceConfiguration& configuration = context_.Configuration();
  const std::optional<schema::ParameterRange> range =
      schema::ParameterRangeOf(combination.pattern, configuration.MenuCount, configuration.ThirdLimit);
  if (!range) return combination.pattern;
  const int width = schema::ParameterWidth(combination.pattern);
  const std::optional<std::string> typed =
      numberEntry_.AskNumber(combination.description, range->min, range->max, width);
  if (!typed) return std::nullopt;
  const std::optional<long long> number = ParseInteger(*typed);
  if (!number || *number < 0) {
    context_.Prompt().ShowMessage(NotAnIntegerMessage(*typed));
    return std::nullopt;
  }
  return schema::CombinationPiece(combination.pattern, *number);
}

// The piece is appended to the end of the text and the caret is put after it.
void Tfrm_spec::Add() {
  const std::optional<std::string> piece = PieceOfSelected();
  if (!piece) return;
  const QString text = me->text() + ToQt(*piece);
  SetText(text, int(text.size()));
}

// Normally inserts at the caret; for example "1234" with the caret at 2 and the piece "*5" gives
// "12*534" with the caret at 4. When the token grid last held the focus, the insertion point is
// instead the start of the selected token.
void Tfrm_spec::Insert() {
  int caret = me->cursorPosition();
  const int row = grd_dst->currentRow();
  if (gridActive_ && row >= 0 && row < int(tokens_.size())) {
    caret = int(schema::RowStart(tokens_, std::size_t(row)));
  }
  const std::optional<std::string> piece = PieceOfSelected();
  if (!piece) return;
  const QString inserted = ToQt(*piece);
  SetText(me->text().insert(caret, inserted), caret + int(inserted.size()));
}

// In token mode the whole selected token goes and the caret moves to where it started. Otherwise
// the character after the caret is removed, and nothing happens at the end of the text.
void Tfrm_spec::Delete() {
  const int row = grd_dst->currentRow();
  if (gridActive_ && row >= 0 && row < int(tokens_.size())) {
    SetText(ToQt(schema::TextWithoutRow(tokens_, std::size_t(row))), int(schema::RowStart(tokens_, std::size_t(row))));
    return;
  }
  const int caret = me->cursorPosition();
  if (caret < me->text().size()) SetText(me->text().remove(caret, 1), caret);
}

void Tfrm_spec::SetText(const QString& text, int caret) {
  // The caret is clamped to the cut text.
  me->setText(text.left(me->maxLength()));  // longer texts are cut at the end
  me->setCursorPosition(std::min(caret, int(me->text().size())));
  RefreshTokens();
}

void Tfrm_spec::RefreshTokens() {
  tokens_ = SplitDialString(*spec_, FromQt(me->text()));
  std::vector<std::pair<std::string, std::string>> rows;
  // Each token becomes one grd_dst row: the combination and the text it covers.
  for (const auto& token : tokens_) rows.emplace_back(token.combination, token.text);
  FillGrid(grd_dst, rows);
}

void Tfrm_spec::WriteBack() {
  // callingEdit_ is a QPointer, so an edit destroyed while the dialog was open is skipped.
  if (callingEdit_) callingEdit_->setText(me->text());
  accept();
  if (callingEdit_) {
    callingEdit_->window()->activateWindow();  // not every desktop gives the focus back by itself
    callingEdit_->setFocus(Qt::OtherFocusReason);
  }
}

bool Tfrm_spec::eventFilter(QObject* watched, QEvent* event) {
  // Focus lost because another window became active is ignored. Otherwise leaving the line
  // switches to caret mode and leaving the token grid switches to token mode, so clicking Insert
  // or Delete acts on whichever of the two was left last.
  if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
    if (watched == me) {
      gridActive_ = false;
      RefreshTokens();
    } else if (watched == grd_dst) {
      gridActive_ = true;
    }
  }
  // The event is passed on and never consumed.
  return QDialog::eventFilter(watched, event);
}

}  // namespace quillon
