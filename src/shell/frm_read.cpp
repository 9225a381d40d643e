// The transfer window: its three panels, the entry points and the button states of the read panel.
#include "shell/frm_read.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/tab_order.h"
#include "model/device_configuration.h"
#include "model/user_prompt.h"

namespace quillon {
namespace {

QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// A filter of the form "caption|pattern|caption|pattern" as the file dialogs take it.
QString DialogFilter(const QString& pairs) {
  const QStringList parts = pairs.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << (parts[i].contains(QLatin1Char('(')) ? parts[i] : parts[i] + QStringLiteral(" (") + pattern + ")");
  }
  return filters.join(QStringLiteral(";;"));
}

// The classic sizes of the panels and buttons are the least they are made; larger fonts widen them.
constexpr QSize kReadPanelSize(503, 424);
constexpr QSize kProgramPanelSize(345, 169);
constexpr int kReadButtonWidth = 110;
constexpr int kProgramButtonWidth = 90;

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int minimumWidth) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumWidth(minimumWidth);
  button->setAutoDefault(false);
  return button;
}

// Button rules of the read panel per UiState: read/write, the files box, Stop, Ready (shown), Close
// (shown, enabled), and the busy cursor.
struct UiRule {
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
constexpr UiRule kUiRules[] = {
    {false, false, false, false, true, true, false, false, false},  // usIdle
    {true, true, false, false, true, true, false, true, true},      // usReady
    {false, false, true, false, true, false, true, false, false},   // usBusy
    {true, true, false, false, true, true, false, true, true},      // usPartial
    {false, false, false, true, false, false, false, false, true},  // usReadDone
    {false, false, false, true, false, false, false, true, false},  // usWriteDone
};

}  // namespace

Tfrm_read::Tfrm_read(SerialPort& port, EventPump& pump, DevicePorts& ports, QWidget* parent)
    : QDialog(parent), ports_(ports), session_(std::make_unique<ConsoleSession>(port, pump)), transfer_(*session_) {
  KeepTabsInReadingOrder(this);
  setObjectName(QStringLiteral("frm_read"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  session_->SetReport(this);
  bootLoader_ = std::make_unique<BootLoaderJob>(*session_, ports_, *this);
  diagnostics_ = std::make_unique<DiagnosticsLog>(*session_, ports_, *this);
  BuildReadPanel();
  BuildProgramPanel();
  BuildLogPanel();
  port.Close();

  chooseOpenFile = [this](const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(this, title, QString(), filter);
  };
  chooseSaveFile = [this](const QString& title, const QString& filter) {
    QFileDialog dialog(this, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  askYesNo = [this](const QString& text) {
    return QMessageBox::warning(this, QStringLiteral("Предупреждение"), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
  };
}

Tfrm_read::~Tfrm_read() = default;

void Tfrm_read::BuildReadPanel() {
  pn_Read = new QWidget(this);
  pn_Read->setObjectName(QStringLiteral("pn_Read"));
  pn_Read->setMinimumSize(kReadPanelSize);
  grd = new QTableWidget(0, 3, pn_Read);
  grd->setObjectName(QStringLiteral("grd"));
  grd->setSelectionBehavior(QAbstractItemView::SelectRows);
  grd->setSelectionMode(QAbstractItemView::SingleSelection);
  grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grd->verticalHeader()->hide();
  grd->setHorizontalHeaderLabels({QString(), QStringLiteral("Объект"), QStringLiteral("Статус")});
  // Read and Write, Close and Ready take turns at the same place: one of each pair is shown.
  bt_Read = MakeButton(pn_Read, "bt_Read", QStringLiteral("Старт чтения"), kReadButtonWidth);
  bt_Write = MakeButton(pn_Read, "bt_Write", QStringLiteral("Старт записи"), kReadButtonWidth);
  bt_Stop = MakeButton(pn_Read, "bt_Stop", QStringLiteral("Стоп"), kReadButtonWidth);
  bt_Close = MakeButton(pn_Read, "bt_Close", QStringLiteral("Закрыть"), kReadButtonWidth);
  bt_Ready = MakeButton(pn_Read, "bt_Ready", QStringLiteral("Готово"), kReadButtonWidth);
  cb_isLoadMsg = new QCheckBox(QStringLiteral("загружать файлы сообщений"), pn_Read);
  cb_isLoadMsg->setObjectName(QStringLiteral("cb_isLoadMsg"));
  cb_isLoadMsg->setChecked(true);
  cb_verify = new QCheckBox(QStringLiteral("проверять данные"), pn_Read);
  cb_verify->setObjectName(QStringLiteral("cb_verify"));
  cb_verify->setToolTip(QStringLiteral("Читать каждую таблицу дважды и сверять записанное с прочитанным (медленнее)"));
  sb1 = new QStatusBar(pn_Read);
  sb1->setObjectName(QStringLiteral("sb1"));
  sb1->setSizeGripEnabled(false);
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
  auto* column = new QVBoxLayout(pn_Read);
  column->setContentsMargins(0, 0, 0, 0);
  column->addLayout(body, 1);
  column->addWidget(sb1);
  connect(bt_Read, &QPushButton::clicked, this, &Tfrm_read::ReadClicked);
  connect(bt_Write, &QPushButton::clicked, this, &Tfrm_read::WriteClicked);
  connect(bt_Stop, &QPushButton::clicked, this, [this] { session_->RequestStop(); });
  connect(bt_Close, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(bt_Ready, &QPushButton::clicked, this, &Tfrm_read::ReadyClicked);
}

void Tfrm_read::BuildProgramPanel() {
  pn_ULProgram = new QWidget(this);
  pn_ULProgram->setObjectName(QStringLiteral("pn_ULProgram"));
  pn_ULProgram->setMinimumSize(kProgramPanelSize);
  st_ULProgram = new QLabel(pn_ULProgram);
  st_ULProgram->setObjectName(QStringLiteral("st_ULProgram"));
  st_ULProgram->setWordWrap(true);
  st_ULProgram->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Room for the longest instruction (four lines) whatever the font.
  st_ULProgram->setMinimumHeight(4 * st_ULProgram->fontMetrics().lineSpacing() + 4);
  pb_ULProgram = new QProgressBar(pn_ULProgram);
  pb_ULProgram->setObjectName(QStringLiteral("pb_ULProgram"));
  pb_ULProgram->setRange(0, 100);
  bt_ULProgramNext = MakeButton(pn_ULProgram, "bt_ULProgramNext", QStringLiteral("Далее"), kProgramButtonWidth);
  bt_ULProgramCancel = MakeButton(pn_ULProgram, "bt_ULProgramCancel", QStringLiteral("Отмена"), kProgramButtonWidth);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(bt_ULProgramNext);
  buttons->addWidget(bt_ULProgramCancel);
  auto* column = new QVBoxLayout(pn_ULProgram);
  column->setContentsMargins(12, 10, 12, 12);
  column->addWidget(st_ULProgram, 1);
  column->addWidget(pb_ULProgram);
  column->addSpacing(8);
  column->addLayout(buttons);
  tmr_ULProgram = new QTimer(this);
  tmr_ULProgram->setObjectName(QStringLiteral("tmr_ULProgram"));
  tmr_ULProgram->setSingleShot(true);
  tmr_ULProgram->setInterval(500);
  connect(tmr_ULProgram, &QTimer::timeout, this, &Tfrm_read::ProgramTimerFired);
  connect(bt_ULProgramNext, &QPushButton::clicked, this, [this] { bootLoader_->PressNext(); });
  connect(bt_ULProgramCancel, &QPushButton::clicked, this, [this] { bootLoader_->PressCancel(); });
}

void Tfrm_read::ShowOnly(QWidget* panel) {
  for (QWidget* each : {pn_Read, pn_ULProgram, pn_Log}) each->setVisible(each == panel);
  QSize size = panel->sizeHint().expandedTo(panel->minimumSize());
  // Word-wrapped instructions need more height at the chosen width than the plain size hint says.
  if (QLayout* layout = panel->layout(); layout && layout->hasHeightForWidth()) {
    size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
  }
  panel->setGeometry(QRect(QPoint(0, 0), size));
  setFixedSize(size);
}

int Tfrm_read::ShowRead() {
  TransferMode = tmRead;
  return exec();
}

int Tfrm_read::ShowWrite() {
  TransferMode = tmWrite;
  return exec();
}

int Tfrm_read::ShowFirmwareUpload() {
  const QString path =
      chooseOpenFile(QStringLiteral("Открыть файл прошивки"), DialogFilter(Q(configuration.FirmwareFilter)));
  if (path.isEmpty()) return QDialog::Rejected;
  FirmwarePath = path.toStdString();
  if (!QFileInfo(path).isFile()) {
    session_->Prompt().ShowError("Файл не найден.");
    return QDialog::Rejected;
  }
  TransferMode = tmFirmware;
  return exec();
}

int Tfrm_read::ShowFullReset() {
  if (!askYesNo(QStringLiteral("Все настройки устройства будут сброшены. Продолжить?"))) return QDialog::Rejected;
  TransferMode = tmFullReset;
  return exec();
}

int Tfrm_read::ShowDiagnostics() {
  TransferMode = tmDiagnostics;
  SetPortBoxCount(configuration.LineCount);
  bt_LogStart->setEnabled(true);
  bt_LogClose->setEnabled(true);
  bt_LogPause->setEnabled(false);
  return exec();
}

void Tfrm_read::showEvent(QShowEvent* event) {
  switch (TransferMode) {
    case tmFirmware:
    case tmFullReset:
      ShowOnly(pn_ULProgram);
      pb_ULProgram->hide();
      pb_ULProgram->setValue(0);
      setWindowTitle(TransferMode == tmFirmware ? QStringLiteral("Обновление прошивки")
                                                : QStringLiteral("Полный сброс настроек"));
      st_ULProgram->setText(QString::fromUtf8(kBootLoaderConnectText));
      bt_ULProgramNext->setEnabled(false);
      bt_ULProgramCancel->setEnabled(false);
      tmr_ULProgram->start();
      break;
    case tmDiagnostics:
      ShowOnly(pn_Log);
      setWindowTitle(QStringLiteral("Диагностика"));
      break;
    default:
      ShowOnly(pn_Read);
      PrepareTransferPanel();
      break;
  }
  QDialog::showEvent(event);
}

void Tfrm_read::PrepareTransferPanel() {
  const auto& transferList = transfer_.transferList;
  const int entries = static_cast<int>(transferList.size());
  const std::vector<std::string> stepRows =
      TransferMode == tmWrite && beforeWrite.rows ? beforeWrite.rows() : std::vector<std::string>();
  stepRows_ = static_cast<int>(stepRows.size());
  rowOffset_ = 0;
  sb1Panels[0]->setText(ports_.IsUsb() ? QStringLiteral("USB") : QStringLiteral("COM%1").arg(comPortNumber_));
  sb1Panels[1]->clear();
  sb1Panels[2]->setText(QStringLiteral("0/%1").arg(entries));
  grd->setEnabled(false);
  grd->clearContents();
  grd->setRowCount(stepRows_ + entries);
  grd->setColumnWidth(0, std::max(30, grd->fontMetrics().horizontalAdvance(QStringLiteral("0000"))));
  grd->setColumnWidth(1, 300);
  grd->horizontalHeader()->setStretchLastSection(true);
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
    if (TransferMode == tmRead && name.contains(QLatin1Char(':'))) name = name.left(name.indexOf(QLatin1Char(':')));
    auto* object = new QTableWidgetItem(name);
    object->setData(Qt::UserRole,
                    QVariant::fromValue(reinterpret_cast<quintptr>(static_cast<KT_TYPE*>(transferList[e].table))));
    grd->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
    grd->setItem(r, 1, object);
    grd->setItem(r, 2, new QTableWidgetItem());
  }
  if (stepRows_ + entries > 0) grd->selectRow(0);
  // A line that has already damaged something in this connection is verified in any case.
  cb_verify->setChecked(session_->lineErrorSeen);
  cb_verify->setToolTip(session_->lineErrorSeen
                            ? QStringLiteral("Включено: на линии были ошибки, данные проверяются всегда")
                            : QStringLiteral("Читать каждую таблицу дважды и сверять записанное с прочитанным "
                                             "(медленнее)"));
  setWindowTitle(TransferMode == tmRead ? QStringLiteral("Чтение настроек из устройства")
                                        : QStringLiteral("Запись настроек в устройство"));
  SetUiState(usReady);
}

void Tfrm_read::SetUiState(int state) {
  if (state < usIdle || state > usWriteDone) return;
  UiState = state;
  const UiRule& rule = kUiRules[state];
  const bool readMode = TransferMode == tmRead;
  bt_Read->setVisible(readMode);
  bt_Write->setVisible(!readMode);
  bt_Read->setEnabled(readMode && (rule.transfer || (rule.ready && rule.readWhenDone)));
  bt_Write->setEnabled(!readMode && (rule.transfer || (rule.ready && rule.writeWhenDone)));
  cb_isLoadMsg->setVisible(true);
  cb_isLoadMsg->setEnabled(rule.files);
  cb_verify->setVisible(true);
  cb_verify->setEnabled(rule.files && !session_->lineErrorSeen);
  bt_Stop->setVisible(true);
  bt_Stop->setEnabled(rule.stop);
  bt_Ready->setVisible(rule.ready);
  bt_Ready->setEnabled(rule.ready);
  bt_Close->setVisible(rule.closeShown);
  bt_Close->setEnabled(rule.closeEnabled);
  grd->setEnabled(true);
  if (rule.busy) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
}

bool Tfrm_read::JobRunning() const {
  return ((TransferMode == tmRead || TransferMode == tmWrite) && UiState == usBusy) || bootLoaderRunning_ ||
         diagnostics_->Running();
}

void Tfrm_read::reject() {
  // Escape and the close box act as the window's own buttons would, never in the middle of a wait.
  if (bootLoaderRunning_) {
    if (bt_ULProgramCancel->isEnabled()) bootLoader_->PressCancel();
    return;
  }
  if (TransferMode == tmDiagnostics && diagnostics_->Running()) {
    LogCloseClicked();
    return;
  }
  if (JobRunning()) return;
  if ((TransferMode == tmFirmware || TransferMode == tmFullReset) && tmr_ULProgram->isActive()) return;
  QDialog::reject();
}

// --- the firmware panel ---

void Tfrm_read::ProgramTimerFired() {
  bt_ULProgramNext->setEnabled(true);
  bt_ULProgramCancel->setEnabled(true);
  bootLoaderRunning_ = true;
  if (TransferMode == tmFirmware) {
    bootLoader_->UploadFirmware(FirmwarePath);
  } else {
    bootLoader_->FullReset();
  }
  session_->Port().Close();
  bootLoaderRunning_ = false;
  done(QDialog::Accepted);
}

void Tfrm_read::SetInstruction(const std::string& text) {
  st_ULProgram->setText(Q(text));
  FitProgramText();
}

void Tfrm_read::FitProgramText() {
  // A longer text than the last one may need another line at the panel's width.
  const int lines = 4 * st_ULProgram->fontMetrics().lineSpacing() + 4;
  st_ULProgram->setMinimumHeight(std::max(lines, st_ULProgram->heightForWidth(st_ULProgram->width())));
  if (pn_ULProgram->isVisible()) ShowOnly(pn_ULProgram);
}

void Tfrm_read::ShowProgress(int percent) {
  const bool appears = pb_ULProgram->isHidden();
  pb_ULProgram->show();
  pb_ULProgram->setValue(percent);
  if (appears && pn_ULProgram->isVisible()) ShowOnly(pn_ULProgram);
}

void Tfrm_read::SetNextEnabled(bool enabled) {
  bt_ULProgramNext->setEnabled(enabled);
}

void Tfrm_read::SetCancelEnabled(bool enabled) {
  bt_ULProgramCancel->setEnabled(enabled);
}

void Tfrm_read::SetProgramText(const std::string& text) {
  st_ULProgram->setText(Q(text));
  FitProgramText();
}

void Tfrm_read::SetProgramProgress(int percent) {
  ShowProgress(percent);
}

}  // namespace quillon
