// The diagnostics panel of the transfer window: the log grid, its filter and the saved log.
#include "shell/diagnostics_panel.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "devicelink/log_message_parser.h"
#include "model/user_prompt.h"

namespace quillon {
namespace {

// The classic sizes are the least the panel and its right-hand column are made.
constexpr QSize kLogPanelSize(657, 401);
// The minimum width of the right-hand column of buttons and filter.
constexpr int kLogColumnWidth = 133;
constexpr int kLogGridWidth = 500;

// Auto-default is turned off so that pressing Enter in the panel does not press one of these
// buttons.
QPushButton* LogButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// The members are initialised in declaration order: session_, setup_, then log_, which gets this
// panel as its view.
DiagnosticsPanel::DiagnosticsPanel(ConsoleSession& session, DevicePorts& ports, const TransferWindowSetup& setup,
                                   QWidget* parent)
    : QWidget(parent), session_(session), setup_(setup), log_(std::make_unique<DiagnosticsLog>(session, ports, *this)) {
  setObjectName(QStringLiteral("pn_Log"));
  setMinimumSize(kLogPanelSize);
  // The grid starts with one blank row, which the first shown message fills (see AddLogLine).
  grd_Log = new QTableWidget(1, 4, this);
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
  // With an average character width of 7 pixels, the padding is 18. The first two columns are at
  // least 30 pixels wide and the time column at least 100.
  const int padding = 2 * metrics.averageCharWidth() + 4;
  grd_Log->setColumnWidth(0, std::max(30, metrics.horizontalAdvance(QStringLiteral("Порт")) + padding));
  grd_Log->setColumnWidth(1, std::max(30, metrics.horizontalAdvance(QStringLiteral("Тип")) + padding));
  grd_Log->setColumnWidth(2, std::max(100, metrics.horizontalAdvance(QStringLiteral("00.00.00 00:00:00")) + padding));
  grd_Log->horizontalHeader()->setStretchLastSection(true);
  bt_LogStart = LogButton(this, "bt_LogStart", QStringLiteral("Старт"));
  bt_LogPause = LogButton(this, "bt_LogPause", QStringLiteral("Стоп"));
  bt_LogClear = LogButton(this, "bt_LogClear", QStringLiteral("Очистить лог"));
  bt_LogSave = LogButton(this, "bt_LogSave", QStringLiteral("Записать в файл"));
  bt_LogClose = LogButton(this, "bt_LogClose", QStringLiteral("Закрыть"));
  gb_Filter = new QGroupBox(QStringLiteral("Фильтр сообщений"), this);
  gb_Filter->setObjectName(QStringLiteral("gb_Filter"));
  ch_SysMsgs = new QCheckBox(QStringLiteral("Системные"), gb_Filter);
  ch_SysMsgs->setObjectName(QStringLiteral("ch_SysMsgs"));
  ch_SysMsgs->setChecked(true);
  auto* filter = new QVBoxLayout(gb_Filter);
  filter->addWidget(ch_SysMsgs);
  // The filter layout holds the system box at index 0 and the stretch at index 1, so port boxes
  // inserted at k + 1 fall between them.
  filter->addStretch(1);  // the port boxes go in above it

  auto* side = new QVBoxLayout;
  for (QPushButton* button : {bt_LogStart, bt_LogPause, bt_LogClear, bt_LogSave}) side->addWidget(button);
  side->addSpacing(8);
  side->addWidget(gb_Filter, 1);
  side->addSpacing(8);
  side->addWidget(bt_LogClose);
  auto* sideBox = new QWidget(this);
  sideBox->setMinimumWidth(kLogColumnWidth);
  sideBox->setLayout(side);
  side->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 8, 8, 8);
  row->addWidget(grd_Log, 1);
  row->addWidget(sideBox);
  // Pause, clear and save stay disabled until a session runs or a line arrives.
  bt_LogPause->setEnabled(false);
  bt_LogClear->setEnabled(false);
  bt_LogSave->setEnabled(false);
  connect(bt_LogStart, &QPushButton::clicked, this, &DiagnosticsPanel::StartClicked);
  connect(bt_LogPause, &QPushButton::clicked, this, [this] { log_->PressPause(); });
  connect(bt_LogClose, &QPushButton::clicked, this, &DiagnosticsPanel::CloseClicked);
  connect(bt_LogClear, &QPushButton::clicked, this, &DiagnosticsPanel::ClearClicked);
  connect(bt_LogSave, &QPushButton::clicked, this, &DiagnosticsPanel::SaveClicked);
}

DiagnosticsPanel::~DiagnosticsPanel() = default;

// Both Start and Close are enabled here, because no session runs before the window is shown.
void DiagnosticsPanel::Prepare(int lineCount) {
  SetPortBoxCount(lineCount);
  bt_LogStart->setEnabled(true);
  bt_LogClose->setEnabled(true);
  bt_LogPause->setEnabled(false);
}

// Boxes are removed from the end and added after the last one, numbered from 1. With two boxes and
// a count of 4, k = 2 puts "Порт 3" at layout index 3 and k = 3 puts "Порт 4" at index 4. New
// boxes start checked, so every line is shown.
void DiagnosticsPanel::SetPortBoxCount(int count) {
  while (static_cast<int>(portBoxes_.size()) > count) {
    // Deleting the widget also takes it out of the filter layout.
    delete portBoxes_.back();
    portBoxes_.pop_back();
  }
  while (static_cast<int>(portBoxes_.size()) < count) {
    const int k = static_cast<int>(portBoxes_.size());
    auto* box = new QCheckBox(QStringLiteral("Порт %1").arg(k + 1), gb_Filter);
    box->setObjectName(QStringLiteral("PortBox%1").arg(k + 1));
    static_cast<QVBoxLayout*>(gb_Filter->layout())->insertWidget(k + 1, box);
    box->setChecked(true);
    box->show();
    portBoxes_.push_back(box);
  }
}

// log_->Start runs the whole session before it returns; meanwhile the log enables Pause through
// SetPauseEnabled. A disabled Start is what CloseClicked reads as a running session.
void DiagnosticsPanel::StartClicked() {
  bt_LogStart->setEnabled(false);
  bt_LogPause->setEnabled(false);
  const LogSessionResult result = log_->Start();
  bt_LogStart->setEnabled(true);
  bt_LogPause->setEnabled(false);
  // A session ended through Close also closes the window.
  if (result == LogSessionResult::Closed) emit finished(QDialog::Accepted);
}

void DiagnosticsPanel::CloseClicked() {
  // An enabled Start means no session is running.
  if (bt_LogStart->isEnabled()) {
    emit finished(QDialog::Accepted);
  } else {
    log_->PressClose();
  }
}

void DiagnosticsPanel::ClearClicked() {
  if (!setup_.askYesNo(QStringLiteral("Все данные будут утеряны. Продолжить?"))) return;
  // The grid goes back to one blank row, and Clear is disabled, so the next line fills row 0
  // again.
  grd_Log->clearContents();
  grd_Log->setRowCount(1);
  bt_LogClear->setEnabled(false);
  bt_LogSave->setEnabled(false);
}

void DiagnosticsPanel::SaveClicked() {
  const QString path = setup_.chooseSaveFile(QStringLiteral("Записать лог в файл"),
                                             QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*.*)"));
  // An empty path means the user cancelled.
  if (path.isEmpty()) return;
  if (!SaveLog(path)) session_.Prompt().ShowError("Не удалось записать файл " + path.toStdString());
}

bool DiagnosticsPanel::SaveLog(const QString& path) {
  std::string bytes;
  // A cell without an item is written as an empty field.
  auto cell = [this](int row, int column) {
    const QTableWidgetItem* item = grd_Log->item(row, column);
    return item ? item->text().toStdString() : std::string();
  };
  for (int row = 0; row < grd_Log->rowCount(); ++row) {
    bytes += FormatLogFileLine(cell(row, 0), cell(row, 1), cell(row, 2), cell(row, 3));
  }
  // Any old file is removed first, so the new log replaces it rather than mixing with it.
  QFile::remove(path);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const bool written = file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
  // The result is false when the file cannot be opened, when fewer bytes are written than the log
  // holds, or when the flush fails.
  return file.flush() && written;
}

void DiagnosticsPanel::AddLogLine(std::string_view deviceText) {
  const LogMessage message = ParseLogMessage(deviceText);
  std::vector<bool> portChecked;
  for (const QCheckBox* box : portBoxes_) portChecked.push_back(box->isChecked());
  // Lines dropped by the system-message box or by their line's box never reach the grid.
  if (!LogMessageShown(message, ch_SysMsgs->isChecked(), portChecked)) return;
  const int selected = grd_Log->currentRow();
  // Clear is enabled only after a line has been added. On a fresh grid with one row, the first
  // line therefore fills row 0, and the second line grows the grid to 2 rows and goes into row 1.
  if (bt_LogClear->isEnabled()) grd_Log->setRowCount(grd_Log->rowCount() + 1);
  const int row = grd_Log->rowCount() - 1;
  const std::string* columns[] = {&message.port, &message.kind, &message.time, &message.text};
  for (int column = 0; column < 4; ++column) {
    grd_Log->setItem(row, column, new QTableWidgetItem(QString::fromStdString(*columns[column])));
  }
  // The user's selected row is selected again, so adding lines does not move the selection.
  if (selected >= 0) grd_Log->selectRow(selected);
  bt_LogClear->setEnabled(true);
  bt_LogSave->setEnabled(true);
}

void DiagnosticsPanel::SetPauseEnabled(bool enabled) {
  bt_LogPause->setEnabled(enabled);
}

// The cursor is set on the whole window, not only on the panel.
void DiagnosticsPanel::SetBusyCursor(bool busy) {
  if (busy) {
    window()->setCursor(Qt::BusyCursor);
  } else {
    window()->unsetCursor();
  }
}

}  // namespace quillon
