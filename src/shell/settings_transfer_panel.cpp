// The read and write runs of the transfer window and what they show in its grid and status bar.
#include "shell/settings_transfer_panel.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "model/user_prompt.h"

namespace quillon {
namespace {

// Converts UTF-8 text from the model into the grid's QString.
QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// The classic sizes of the panel and its buttons are the least they are made; larger fonts widen them.
constexpr QSize kReadPanelSize(503, 424);
constexpr int kReadButtonWidth = 110;

// setAutoDefault(false) keeps a focused button from becoming the default button of the enclosing
// dialog, so Enter does not start or stop a run by itself.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumWidth(kReadButtonWidth);
  button->setAutoDefault(false);
  return button;
}

// Button rules per UiState: read/write, the files box, Stop, Ready (shown), Close (shown, enabled), and
// the busy cursor.
struct UiRule {
  // Whether Read or Write (whichever the mode shows) may start a run in this state.
  bool transfer;
  bool files;
  bool stop;
  bool ready;
  bool closeShown;
  bool closeEnabled;
  bool busy;
  bool readWhenDone;  // usReadDone leaves writing possible, usWriteDone reading
  bool writeWhenDone;
};
// Indexed directly by the UiState value, so the rows must stay in the order usIdle, usReady,
// usBusy, usPartial, usReadDone, usWriteDone. SetUiState checks only that the value lies in that
// range. For example, the usBusy row enables only Stop, shows Close but disabled, hides Ready and
// sets the busy cursor.
constexpr UiRule kUiRules[] = {
    {false, false, false, false, true, true, false, false, false},  // usIdle
    {true, true, false, false, true, true, false, true, true},      // usReady
    {false, false, true, false, true, false, true, false, false},   // usBusy
    {true, true, false, false, true, true, false, true, true},      // usPartial
    {false, false, false, true, false, false, false, false, true},  // usReadDone
    {false, false, false, true, false, false, false, true, false},  // usWriteDone
};

}  // namespace

// The panel keeps references to session, transfer, ports and setup, which must outlive it. Stop
// only asks the session to stop the running transfer. Close emits finished(Rejected) without
// touching the transfer. Ready is handled by ReadyClicked.
SettingsTransferPanel::SettingsTransferPanel(ConsoleSession& session, SettingsTransfer& transfer, DevicePorts& ports,
                                             const TransferWindowSetup& setup, QWidget* parent)
    : QWidget(parent), session_(session), transfer_(transfer), ports_(ports), setup_(setup) {
  setObjectName(QStringLiteral("pn_Read"));
  setMinimumSize(kReadPanelSize);
  grd = new QTableWidget(0, 3, this);
  grd->setObjectName(QStringLiteral("grd"));
  grd->setSelectionBehavior(QAbstractItemView::SelectRows);
  grd->setSelectionMode(QAbstractItemView::SingleSelection);
  grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grd->verticalHeader()->hide();
  grd->setHorizontalHeaderLabels({QString(), QStringLiteral("Объект"), QStringLiteral("Статус")});
  // Read and Write, Close and Ready take turns at the same place: one of each pair is shown.
  bt_Read = MakeButton(this, "bt_Read", QStringLiteral("Старт чтения"));
  bt_Write = MakeButton(this, "bt_Write", QStringLiteral("Старт записи"));
  bt_Stop = MakeButton(this, "bt_Stop", QStringLiteral("Стоп"));
  bt_Close = MakeButton(this, "bt_Close", QStringLiteral("Закрыть"));
  bt_Ready = MakeButton(this, "bt_Ready", QStringLiteral("Готово"));
  cb_isLoadMsg = new QCheckBox(QStringLiteral("загружать файлы сообщений"), this);
  cb_isLoadMsg->setObjectName(QStringLiteral("cb_isLoadMsg"));
  // Message files are loaded unless the user unticks the box.
  cb_isLoadMsg->setChecked(true);
  cb_verify = new QCheckBox(QStringLiteral("проверять данные"), this);
  cb_verify->setObjectName(QStringLiteral("cb_verify"));
  cb_verify->setToolTip(QStringLiteral("Читать каждую таблицу дважды и сверять записанное с прочитанным (медленнее)"));
  auto* sb1 = new QStatusBar(this);
  sb1->setObjectName(QStringLiteral("sb1"));
  sb1->setSizeGripEnabled(false);
  // These are minimum widths; the middle panel gets stretch 1 and takes the status bar's spare
  // width.
  const int widths[3] = {70, 350, 50};
  for (int i = 0; i < 3; ++i) {
    sb1Panels[i] = new QLabel(sb1);
    sb1Panels[i]->setObjectName(QStringLiteral("sb1_%1").arg(i));
    sb1Panels[i]->setMinimumWidth(widths[i]);
    sb1->addWidget(sb1Panels[i], i == 1 ? 1 : 0);
  }

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {bt_Read, bt_Write, bt_Stop}) buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(bt_Close);
  buttons->addWidget(bt_Ready);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 8, 8, 0);
  body->addWidget(grd, 1);
  body->addLayout(buttons);
  auto* options = new QHBoxLayout;
  options->addWidget(cb_isLoadMsg);
  options->addWidget(cb_verify);
  options->addStretch(1);
  body->addLayout(options);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(body, 1);
  column->addWidget(sb1);
  connect(bt_Read, &QPushButton::clicked, this, &SettingsTransferPanel::ReadClicked);
  connect(bt_Write, &QPushButton::clicked, this, &SettingsTransferPanel::WriteClicked);
  connect(bt_Stop, &QPushButton::clicked, this, [this] { session_.RequestStop(); });
  connect(bt_Close, &QPushButton::clicked, this, [this] { emit finished(QDialog::Rejected); });
  connect(bt_Ready, &QPushButton::clicked, this, &SettingsTransferPanel::ReadyClicked);
}

// In write mode with a beforeWrite.rows callback, the grid starts with that step's rows, then one
// row per transfer-list entry. For example, 2 step rows and 5 entries give 7 rows numbered 1 to 7,
// entry 0 on row 3, and a counter of "0/5". SetReadMode must come before Prepare, since the step
// rows and the name cutting depend on it.
void SettingsTransferPanel::Prepare(int comPortNumber) {
  const auto& transferList = transfer_.transferList;
  const int entries = static_cast<int>(transferList.size());
  const std::vector<std::string> stepRows =
      !readMode_ && setup_.beforeWrite.rows ? setup_.beforeWrite.rows() : std::vector<std::string>();
  stepRows_ = static_cast<int>(stepRows.size());
  // Nothing is offset until a write reaches its own tables.
  rowOffset_ = 0;
  sb1Panels[0]->setText(ports_.IsUsb() ? QStringLiteral("USB") : QStringLiteral("COM%1").arg(comPortNumber));
  sb1Panels[1]->clear();
  sb1Panels[2]->setText(QStringLiteral("0/%1").arg(entries));
  // The grid stays disabled while it is refilled; SetUiState at the end enables it again.
  grd->setEnabled(false);
  grd->clearContents();
  grd->setRowCount(stepRows_ + entries);
  // Column 0 is wide enough for four digits in the current font, and at least 30 px.
  grd->setColumnWidth(0, std::max(30, grd->fontMetrics().horizontalAdvance(QStringLiteral("0000"))));
  grd->setColumnWidth(1, 300);
  grd->horizontalHeader()->setStretchLastSection(true);
  // Rows are at least 15 px, or the font height plus 2 if that is larger.
  const int rowHeight = std::max(15, grd->fontMetrics().height() + 2);
  for (int r = 0; r < stepRows_; ++r) {
    grd->setRowHeight(r, rowHeight);
    grd->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    grd->setItem(r, 1, new QTableWidgetItem(Q(stepRows[r])));
    grd->setItem(r, 2, new QTableWidgetItem());
  }
  for (int e = 0; e < entries; ++e) {
    const int r = stepRows_ + e;
    grd->setRowHeight(r, rowHeight);
    QString name = Q(transferList[e].displayName);
    // In read mode a name is cut at its first colon, so "Abc:xyz" shows as "Abc".
    if (readMode_ && name.contains(QLatin1Char(':'))) name = name.left(name.indexOf(QLatin1Char(':')));
    auto* object = new QTableWidgetItem(name);
    // The entry's table pointer rides along in the object cell as an integer under Qt::UserRole.
    object->setData(Qt::UserRole,
                    QVariant::fromValue(reinterpret_cast<quintptr>(static_cast<KT_TYPE*>(transferList[e].table))));
    grd->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    grd->setItem(r, 1, object);
    grd->setItem(r, 2, new QTableWidgetItem());
  }
  // With no rows at all, nothing is selected.
  if (stepRows_ + entries > 0) grd->selectRow(0);
  // A line that has already damaged something in this connection is verified in any case.
  cb_verify->setChecked(session_.lineErrorSeen);
  cb_verify->setToolTip(session_.lineErrorSeen
                            ? QStringLiteral("Включено: на линии были ошибки, данные проверяются всегда")
                            : QStringLiteral("Читать каждую таблицу дважды и сверять записанное с прочитанным "
                                             "(медленнее)"));
  // Prepare always ends ready to start a run.
  SetUiState(usReady);
}

// A state outside usIdle..usWriteDone is ignored and the previous state stays. Read or Write is
// shown by the mode, not by the state. Either is enabled when the rule allows a transfer, or when
// the run is done and the matching whenDone flag is set. For example, usReadDone enables Write in
// write mode but leaves Read disabled in read mode.
void SettingsTransferPanel::SetUiState(int state) {
  if (state < usIdle || state > usWriteDone) return;
  uiState_ = state;
  const UiRule& rule = kUiRules[state];
  bt_Read->setVisible(readMode_);
  bt_Write->setVisible(!readMode_);
  bt_Read->setEnabled(readMode_ && (rule.transfer || (rule.ready && rule.readWhenDone)));
  bt_Write->setEnabled(!readMode_ && (rule.transfer || (rule.ready && rule.writeWhenDone)));
  cb_isLoadMsg->setVisible(true);
  cb_isLoadMsg->setEnabled(rule.files);
  cb_verify->setVisible(true);
  // Once line errors have been seen, verifying stays on: Prepare ticked the box and it cannot be
  // unticked.
  cb_verify->setEnabled(rule.files && !session_.lineErrorSeen);
  bt_Stop->setVisible(true);
  bt_Stop->setEnabled(rule.stop);
  bt_Ready->setVisible(rule.ready);
  bt_Ready->setEnabled(rule.ready);
  bt_Close->setVisible(rule.closeShown);
  bt_Close->setEnabled(rule.closeEnabled);
  // The grid is usable in every state, including a busy run.
  grd->setEnabled(true);
  // The cursor is the window's: the panel fills it, but a busy run shows on its frame too.
  if (rule.busy) {
    window()->setCursor(Qt::BusyCursor);
  } else {
    window()->unsetCursor();
  }
}

bool SettingsTransferPanel::LoadFiles() const {
  return cb_isLoadMsg->isChecked();
}

void SettingsTransferPanel::SetLoadFiles(bool load) {
  cb_isLoadMsg->setChecked(load);
}

// Every row, step rows included, gets an empty status cell.
void SettingsTransferPanel::ClearStatuses() {
  for (int r = 0; r < grd->rowCount(); ++r) grd->setItem(r, 2, new QTableWidgetItem());
}

// The check boxes are copied into the transfer before the run. ReadSettings gives the number of
// tables read, and a thrown error is shown and counts as zero. For example, with 5 entries, 0 read
// gives usReady, 5 gives usReadDone, and 3 gives usPartial, which keeps Read enabled for another
// try.
void SettingsTransferPanel::ReadClicked() {
  SetUiState(usBusy);
  // A read has no step rows, so entry 0 reports to grid row 0.
  rowOffset_ = 0;
  ClearStatuses();
  const int entries = static_cast<int>(transfer_.transferList.size());
  transfer_.loadFiles = cb_isLoadMsg->isChecked();
  transfer_.verify = cb_verify->isChecked();
  int read = 0;
  try {
    read = transfer_.ReadSettings();
  } catch (const std::exception& error) {
    session_.Prompt().ShowError(error.what());
    read = 0;
  }
  SetUiState(read == 0 ? usReady : read == entries ? usReadDone : usPartial);
}

// Step-row rows and table rows are told apart by rowOffset_. It is 0 while the before-write step
// runs, so its reports land on the step rows. It is then stepRows_, so entry 0 lands on the first
// table row. A false from the step returns to usReady without writing. A missing
// device-information table is shown like any run error. Only writing every entry gives
// usWriteDone; a partial write gives usReady.
void SettingsTransferPanel::WriteClicked() {
  SetUiState(usBusy);
  ClearStatuses();
  const int entries = static_cast<int>(transfer_.transferList.size());
  transfer_.loadFiles = cb_isLoadMsg->isChecked();
  transfer_.verify = cb_verify->isChecked();
  int written = 0;
  try {
    if (!setup_.deviceInfo) throw std::logic_error("no device-information table");
    rowOffset_ = 0;
    if (setup_.beforeWrite.run && !setup_.beforeWrite.run()) {
      SetUiState(usReady);
      return;
    }
    rowOffset_ = stepRows_;
    written = transfer_.WriteSettings(*setup_.deviceInfo, setup_.onDeviceInfo);
  } catch (const std::exception& error) {
    session_.Prompt().ShowError(error.what());
    written = 0;
  }
  SetUiState(written == entries ? usWriteDone : usReady);
}

// In read mode the read values are applied before the window is accepted. In write mode Ready only
// accepts.
void SettingsTransferPanel::ReadyClicked() {
  if (readMode_) transfer_.ApplyReadValues();
  emit finished(QDialog::Accepted);
}

// Only panels 0, 1 and 2 exist; any other number is ignored.
void SettingsTransferPanel::SetStatusText(int panel, const std::string& text) {
  if (panel >= 0 && panel < 3) sb1Panels[panel]->setText(QString::fromStdString(text));
}

// The run's entry index is shifted by rowOffset_. A negative index or a row past the grid's end is
// ignored.
void SettingsTransferPanel::SelectEntry(int index) {
  const int row = index + rowOffset_;
  if (index >= 0 && row < grd->rowCount()) grd->selectRow(row);
}

// For example, with 2 step rows during a write, SetEntryStatus(0, text) writes grid row 2.
void SettingsTransferPanel::SetEntryStatus(int index, const std::string& text) {
  const int row = index + rowOffset_;
  if (index >= 0 && row < grd->rowCount()) grd->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(text)));
}

}  // namespace quillon
