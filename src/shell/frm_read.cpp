// The transfer window: its entry points, the panel each mode shows, and the keys that close it.
#include "shell/frm_read.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMessageBox>
#include <algorithm>

#include "editors/tab_order.h"
#include "model/user_prompt.h"
#include "shell/diagnostics_panel.h"
#include "shell/firmware_panel.h"
#include "shell/settings_transfer_panel.h"

namespace quillon {
namespace {

QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// A filter of the form "caption|pattern|caption|pattern" as the file dialogs take it.
QString DialogFilter(const QString& pairs) {
  // Pairs are read two at a time, and a trailing caption without a pattern is dropped.
  // "Firmware|*.bin;*.hex" gives "Firmware (*.bin *.hex)", while a caption already holding "(" is
  // used as it stands; pairs are joined with ";;".
  const QStringList parts = pairs.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << (parts[i].contains(QLatin1Char('(')) ? parts[i] : parts[i] + QStringLiteral(" (") + pattern + ")");
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace

// session_ is declared before transfer_, so it exists when transfer_ is built from it; the session
// reports to this window, which passes each report on to a panel.
Tfrm_read::Tfrm_read(SerialPort& port, EventPump& pump, DevicePorts& ports, QWidget* parent)
    : QDialog(parent), ports_(ports), session_(std::make_unique<ConsoleSession>(port, pump)), transfer_(*session_) {
  KeepTabsInReadingOrder(this);
  setObjectName(QStringLiteral("frm_read"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  session_->SetReport(this);
  // All three panels read the window's setup through this one base reference.
  const TransferWindowSetup& setup = *this;
  transferPanel_ = new SettingsTransferPanel(*session_, transfer_, ports_, setup, this);
  firmwarePanel_ = new FirmwarePanel(*session_, ports_, this);
  diagnosticsPanel_ = new DiagnosticsPanel(*session_, ports_, setup, this);
  connect(transferPanel_, &SettingsTransferPanel::finished, this, &QDialog::done);
  connect(firmwarePanel_, &FirmwarePanel::finished, this, &QDialog::done);
  // A grown instruction or a newly shown progress bar resizes the window by laying out the
  // firmware panel again.
  connect(firmwarePanel_, &FirmwarePanel::refitWanted, this, [this] { ShowOnly(firmwarePanel_); });
  connect(diagnosticsPanel_, &DiagnosticsPanel::finished, this, &QDialog::done);
  port.Close();

  // Default answers for the file and question hooks; the Show methods and the log buttons ask only
  // through these members, which can be replaced.
  chooseOpenFile = [this](const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(this, title, QString(), filter);
  };
  chooseSaveFile = [this](const QString& title, const QString& filter) {
    QFileDialog dialog(this, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // A name typed without an extension gets ".txt"; cancelling yields an empty path, which
    // callers take as no choice.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  askYesNo = [this](const QString& text) {
    // No is the default button, so Enter declines.
    return QMessageBox::warning(this, QStringLiteral("Предупреждение"), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
  };
}

// Left to Qt, the panels would be deleted by QWidget's destructor, which runs only after session_
// and transfer_ are already destroyed.
Tfrm_read::~Tfrm_read() {
  // The panels' jobs hold the session: they go before it does.
  delete transferPanel_;
  delete firmwarePanel_;
  delete diagnosticsPanel_;
}

void Tfrm_read::SetTransferMode(int mode) {
  transferMode_ = mode;
  transferPanel_->SetReadMode(mode == tmRead);
}

int Tfrm_read::UiState() const {
  return transferPanel_->UiState();
}

void Tfrm_read::SetUiState(int state) {
  transferPanel_->SetUiState(state);
}

bool Tfrm_read::LoadFiles() const {
  return transferPanel_->LoadFiles();
}

void Tfrm_read::SetLoadFiles(bool load) {
  transferPanel_->SetLoadFiles(load);
}

// Example: a hint of 345 x 150 with a minimum of 345 x 169 gives 345 x 169; if the wrapped text
// needs 190 at width 345, the height becomes 190.
void Tfrm_read::ShowOnly(QWidget* panel) {
  for (QWidget* each : std::initializer_list<QWidget*>{transferPanel_, firmwarePanel_, diagnosticsPanel_}) {
    each->setVisible(each == panel);
  }
  QSize size = panel->sizeHint().expandedTo(panel->minimumSize());
  // Word-wrapped instructions need more height at the chosen width than the plain size hint says.
  if (QLayout* layout = panel->layout(); layout && layout->hasHeightForWidth()) {
    size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
  }
  panel->setGeometry(QRect(QPoint(0, 0), size));
  setFixedSize(size);
}

int Tfrm_read::ShowRead() {
  SetTransferMode(tmRead);
  return exec();
}

int Tfrm_read::ShowWrite() {
  SetTransferMode(tmWrite);
  return exec();
}

int Tfrm_read::ShowFirmwareUpload() {
  const QString path =
      chooseOpenFile(QStringLiteral("Открыть файл прошивки"), DialogFilter(Q(configuration.FirmwareFilter)));
  // Cancelling the file dialog returns Rejected without showing the window; so does a path that is
  // not a regular file, after the error.
  if (path.isEmpty()) return QDialog::Rejected;
  firmwarePath_ = path.toStdString();
  if (!QFileInfo(path).isFile()) {
    session_->Prompt().ShowError("Файл не найден.");
    return QDialog::Rejected;
  }
  SetTransferMode(tmFirmware);
  return exec();
}

int Tfrm_read::ShowFullReset() {
  // Declining returns Rejected without showing the window.
  if (!askYesNo(QStringLiteral("Все настройки устройства будут сброшены. Продолжить?"))) return QDialog::Rejected;
  SetTransferMode(tmFullReset);
  return exec();
}

int Tfrm_read::ShowDiagnostics() {
  SetTransferMode(tmDiagnostics);
  diagnosticsPanel_->Prepare(configuration.LineCount);
  return exec();
}

void Tfrm_read::showEvent(QShowEvent* event) {
  // Any mode other than firmware, full reset and diagnostics shows the read and write panel.
  switch (transferMode_) {
    case tmFirmware:
    case tmFullReset:
      ShowOnly(firmwarePanel_);
      setWindowTitle(transferMode_ == tmFirmware ? QStringLiteral("Обновление прошивки")
                                                 : QStringLiteral("Полный сброс настроек"));
      // Begin arms the panel's start timer here, so the job starts half a second after the window
      // shows.
      firmwarePanel_->Begin(transferMode_ == tmFullReset, firmwarePath_);
      break;
    case tmDiagnostics:
      ShowOnly(diagnosticsPanel_);
      setWindowTitle(QStringLiteral("Диагностика"));
      break;
    default:
      ShowOnly(transferPanel_);
      setWindowTitle(transferMode_ == tmRead ? QStringLiteral("Чтение настроек из устройства")
                                             : QStringLiteral("Запись настроек в устройство"));
      transferPanel_->Prepare(comPortNumber_);
      break;
  }
  QDialog::showEvent(event);
}

bool Tfrm_read::JobRunning() const {
  return ((transferMode_ == tmRead || transferMode_ == tmWrite) && UiState() == usBusy) || firmwarePanel_->Running() ||
         diagnosticsPanel_->Running();
}

// Order matters: a running firmware job only gets its Cancel pressed, a running log gets its
// Close, and any other running job ignores the key. A firmware job whose start timer is still
// pending also keeps the window, since the timer would otherwise fire after the window closed.
void Tfrm_read::reject() {
  // Escape and the close box act as the window's own buttons would, never in the middle of a wait.
  if (firmwarePanel_->Running()) {
    firmwarePanel_->CancelIfPossible();
    return;
  }
  if (transferMode_ == tmDiagnostics && diagnosticsPanel_->Running()) {
    diagnosticsPanel_->CloseClicked();
    return;
  }
  if (JobRunning()) return;
  if ((transferMode_ == tmFirmware || transferMode_ == tmFullReset) && firmwarePanel_->Starting()) return;
  QDialog::reject();
}

void Tfrm_read::SetStatusText(int panel, const std::string& text) {
  transferPanel_->SetStatusText(panel, text);
}

void Tfrm_read::SelectEntry(int index) {
  transferPanel_->SelectEntry(index);
}

void Tfrm_read::SetEntryStatus(int index, const std::string& text) {
  transferPanel_->SetEntryStatus(index, text);
}

void Tfrm_read::SetProgramText(const std::string& text) {
  firmwarePanel_->SetInstruction(text);
}

void Tfrm_read::SetProgramProgress(int percent) {
  firmwarePanel_->ShowProgress(percent);
}

}  // namespace quillon
