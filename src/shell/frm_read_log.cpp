// The diagnostics panel of the transfer window: the log grid, its filter and the saved log.
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "devicelink/log_message_parser.h"
#include "shell/frm_read.h"

namespace quillon {
namespace {

// The classic sizes are the least the panel and its right-hand column are made.
constexpr QSize kLogPanelSize(657, 401);
// Floors in pixels for the right-hand column and the grid; the grid takes any extra width.
constexpr int kLogColumnWidth = 133;
constexpr int kLogGridWidth = 500;

// Auto-default is off so that a focused log button never becomes the Enter target.
QPushButton* LogButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

void Tfrm_read::BuildLogPanel() {
  pn_Log = new QWidget(this);
  pn_Log->setObjectName(QStringLiteral("pn_Log"));
  pn_Log->setMinimumSize(kLogPanelSize);
  // One empty row from the start: the first shown log line is written into it rather than
  // appended.
  grd_Log = new QTableWidget(1, 4, pn_Log);
  grd_Log->setObjectName(QStringLiteral("grd_Log"));
  grd_Log->setMinimumWidth(kLogGridWidth);
  grd_Log->setSelectionBehavior(QAbstractItemView::SelectRows);
  grd_Log->setSelectionMode(QAbstractItemView::SingleSelection);
  grd_Log->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grd_Log->verticalHeader()->hide();
  grd_Log->setHorizontalHeaderLabels(
      {QStringLiteral("Порт"), QStringLiteral("Тип"), QStringLiteral("Время"), QStringLiteral("Сообщение")});
  // Port and type hold a digit or two, the time the device's 17 characters; the message takes the rest.
  const QFontMetrics metrics = grd_Log->fontMetrics();
  // Each column gets its header or sample text plus two average characters and 4 pixels. With
  // 7-pixel characters the padding is 18, so a 110-pixel time sample makes that column 128, and it
  // is never under 100.
  const int padding = 2 * metrics.averageCharWidth() + 4;
  grd_Log->setColumnWidth(0, std::max(30, metrics.horizontalAdvance(QStringLiteral("Порт")) + padding));
  grd_Log->setColumnWidth(1, std::max(30, metrics.horizontalAdvance(QStringLiteral("Тип")) + padding));
  grd_Log->setColumnWidth(2, std::max(100, metrics.horizontalAdvance(QStringLiteral("00.00.00 00:00:00")) + padding));
  grd_Log->horizontalHeader()->setStretchLastSection(true);
  bt_LogStart = LogButton(pn_Log, "bt_LogStart", QStringLiteral("Старт"));
  bt_LogPause = LogButton(pn_Log, "bt_LogPause", QStringLiteral("Стоп"));
  bt_LogClear = LogButton(pn_Log, "bt_LogClear", QStringLiteral("Очистить лог"));
  bt_LogSave = LogButton(pn_Log, "bt_LogSave", QStringLiteral("Записать в файл"));
  bt_LogClose = LogButton(pn_Log, "bt_LogClose", QStringLiteral("Закрыть"));
  gb_Filter = new QGroupBox(QStringLiteral("Фильтр сообщений"), pn_Log);
  gb_Filter->setObjectName(QStringLiteral("gb_Filter"));
  ch_SysMsgs = new QCheckBox(QStringLiteral("Системные"), gb_Filter);
  ch_SysMsgs->setObjectName(QStringLiteral("ch_SysMsgs"));
  ch_SysMsgs->setChecked(true);
  auto* filter = new QVBoxLayout(gb_Filter);
  filter->addWidget(ch_SysMsgs);
  filter->addStretch(1);  // the port boxes go in above it

  auto* side = new QVBoxLayout;
  for (QPushButton* button : {bt_LogStart, bt_LogPause, bt_LogClear, bt_LogSave}) side->addWidget(button);
  side->addSpacing(8);
  side->addWidget(gb_Filter, 1);
  side->addSpacing(8);
  side->addWidget(bt_LogClose);
  auto* sideBox = new QWidget(pn_Log);
  sideBox->setMinimumWidth(kLogColumnWidth);
  sideBox->setLayout(side);
  side->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout(pn_Log);
  row->setContentsMargins(8, 8, 8, 8);
  row->addWidget(grd_Log, 1);
  row->addWidget(sideBox);
  // Nothing to pause, clear or save yet; AddLogLine enables clearing and saving with the first
  // line.
  bt_LogPause->setEnabled(false);
  bt_LogClear->setEnabled(false);
  bt_LogSave->setEnabled(false);
  connect(bt_LogStart, &QPushButton::clicked, this, &Tfrm_read::LogStartClicked);
  connect(bt_LogPause, &QPushButton::clicked, this, [this] { diagnostics_->PressPause(); });
  connect(bt_LogClose, &QPushButton::clicked, this, &Tfrm_read::LogCloseClicked);
  connect(bt_LogClear, &QPushButton::clicked, this, &Tfrm_read::LogClearClicked);
  connect(bt_LogSave, &QPushButton::clicked, this, &Tfrm_read::LogSaveClicked);
}

// Boxes are removed from the end and added after the last, so surviving boxes keep their checked
// state. Going from 0 to 2 inserts "Порт 1" at index 1 and "Порт 2" at index 2 of the filter
// layout, between "Системные" and the stretch; new boxes start checked.
void Tfrm_read::SetPortBoxCount(int count) {
  while (static_cast<int>(PortBoxes.size()) > count) {
    delete PortBoxes.back();
    PortBoxes.pop_back();
  }
  while (static_cast<int>(PortBoxes.size()) < count) {
    const int k = static_cast<int>(PortBoxes.size());
    auto* box = new QCheckBox(QStringLiteral("Порт %1").arg(k + 1), gb_Filter);
    box->setObjectName(QStringLiteral("PortBox%1").arg(k + 1));
    // The cast relies on the layout BuildLogPanel gave the group box.
    static_cast<QVBoxLayout*>(gb_Filter->layout())->insertWidget(k + 1, box);
    box->setChecked(true);
    // A widget added to an already visible parent stays hidden until it is shown.
    box->show();
    PortBoxes.push_back(box);
  }
}

// Both buttons are off while Start runs, and Pause stays off unless SetPauseEnabled turns it on.
// Start comes back enabled afterwards, and a Closed result closes the window too.
void Tfrm_read::LogStartClicked() {
  bt_LogStart->setEnabled(false);
  bt_LogPause->setEnabled(false);
  const LogSessionResult result = diagnostics_->Start();
  bt_LogStart->setEnabled(true);
  bt_LogPause->setEnabled(false);
  if (result == LogSessionResult::Closed) done(QDialog::Accepted);
}

void Tfrm_read::LogCloseClicked() {
  // An enabled Start means no log session is running, so the window can close at once; otherwise
  // the running session is asked to close.
  if (bt_LogStart->isEnabled()) {
    done(QDialog::Accepted);
  } else {
    diagnostics_->PressClose();
  }
}

void Tfrm_read::LogClearClicked() {
  // After confirmation the grid returns to its single empty row with clearing and saving off, as
  // after BuildLogPanel.
  if (!askYesNo(QStringLiteral("Все данные будут утеряны. Продолжить?"))) return;
  grd_Log->clearContents();
  grd_Log->setRowCount(1);
  bt_LogClear->setEnabled(false);
  bt_LogSave->setEnabled(false);
}

void Tfrm_read::LogSaveClicked() {
  const QString path =
      chooseSaveFile(QStringLiteral("Записать лог в файл"), QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*.*)"));
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  if (!SaveLog(path)) session_->Prompt().ShowError("Не удалось записать файл " + path.toStdString());
}

// A missing cell is written as an empty string. The old file is removed first; the result is false
// when the file cannot be opened, the write is short or the flush fails.
bool Tfrm_read::SaveLog(const QString& path) {
  std::string bytes;
  auto cell = [this](int row, int column) {
    const QTableWidgetItem* item = grd_Log->item(row, column);
    return item ? item->text().toStdString() : std::string();
  };
  for (int row = 0; row < grd_Log->rowCount(); ++row) {
    bytes += FormatLogFileLine(cell(row, 0), cell(row, 1), cell(row, 2), cell(row, 3));
  }
  QFile::remove(path);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const bool written = file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
  return file.flush() && written;
}

void Tfrm_read::AddLogLine(std::string_view deviceText) {
  const LogMessage message = ParseLogMessage(deviceText);
  std::vector<bool> portChecked;
  // portChecked follows box order, so index 0 stands for "Порт 1".
  for (const QCheckBox* box : PortBoxes) portChecked.push_back(box->isChecked());
  if (!LogMessageShown(message, ch_SysMsgs->isChecked(), portChecked)) return;
  const int selected = grd_Log->currentRow();
  // An enabled Clear means the grid already holds a line, so a row is appended; otherwise the
  // empty first row is filled.
  if (bt_LogClear->isEnabled()) grd_Log->setRowCount(grd_Log->rowCount() + 1);
  const int row = grd_Log->rowCount() - 1;
  const std::string* columns[] = {&message.port, &message.kind, &message.time, &message.text};
  for (int column = 0; column < 4; ++column) {
    grd_Log->setItem(row, column, new QTableWidgetItem(QString::fromStdString(*columns[column])));
  }
  // The row the user had selected, if any, is selected again after the new line is added.
  if (selected >= 0) grd_Log->selectRow(selected);
  bt_LogClear->setEnabled(true);
  bt_LogSave->setEnabled(true);
}

void Tfrm_read::SetPauseEnabled(bool enabled) {
  bt_LogPause->setEnabled(enabled);
}

// The busy cursor is set on this window only, not application-wide.
void Tfrm_read::SetBusyCursor(bool busy) {
  if (busy) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
}

}  // namespace quillon
