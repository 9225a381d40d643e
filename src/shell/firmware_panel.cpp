// The boot-loader panel of the transfer window: instruction, progress bar, "Далее" and "Отмена".
#include "shell/firmware_panel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace quillon {
namespace {

// The classic sizes of the panel and its buttons are the least they are made; larger fonts widen them.
constexpr QSize kProgramPanelSize(345, 169);
// The 90-pixel floor keeps the classic button width; a longer caption in a larger font still
// widens the button.
constexpr int kProgramButtonWidth = 90;

// Auto-default is off so that focus landing on "Далее" or "Отмена" does not make Enter press that
// button.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumWidth(kProgramButtonWidth);
  button->setAutoDefault(false);
  return button;
}

// Room for the longest instruction (four lines) whatever the font.
int FourLines(const QLabel& label) {
  // Four line spacings plus 4 pixels of slack: with a 16-pixel line spacing that is 4 * 16 + 4 =
  // 68.
  return 4 * label.fontMetrics().lineSpacing() + 4;
}

}  // namespace

// The job is made before any child widget and is handed this panel, a BootLoaderPanel, so its
// instruction, progress and button states arrive through the overrides at the end of this file.
FirmwarePanel::FirmwarePanel(ConsoleSession& session, DevicePorts& ports, QWidget* parent)
    : QWidget(parent), session_(session), job_(std::make_unique<BootLoaderJob>(session, ports, *this)) {
  setObjectName(QStringLiteral("pn_ULProgram"));
  setMinimumSize(kProgramPanelSize);
  st_ULProgram = new QLabel(this);
  st_ULProgram->setObjectName(QStringLiteral("st_ULProgram"));
  st_ULProgram->setWordWrap(true);
  st_ULProgram->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // FitText raises this floor later; four lines is the least, so a short text never shrinks the
  // panel.
  st_ULProgram->setMinimumHeight(FourLines(*st_ULProgram));
  pb_ULProgram = new QProgressBar(this);
  pb_ULProgram->setObjectName(QStringLiteral("pb_ULProgram"));
  pb_ULProgram->setRange(0, 100);
  bt_ULProgramNext = MakeButton(this, "bt_ULProgramNext", QStringLiteral("Далее"));
  bt_ULProgramCancel = MakeButton(this, "bt_ULProgramCancel", QStringLiteral("Отмена"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(bt_ULProgramNext);
  buttons->addWidget(bt_ULProgramCancel);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 12);
  column->addWidget(st_ULProgram, 1);
  column->addWidget(pb_ULProgram);
  column->addSpacing(8);
  column->addLayout(buttons);
  tmr_ULProgram = new QTimer(this);
  tmr_ULProgram->setObjectName(QStringLiteral("tmr_ULProgram"));
  // Single-shot: Begin arms it once, and its one timeout runs the whole job in TimerFired; while
  // it is pending, Starting() reports true.
  tmr_ULProgram->setSingleShot(true);
  tmr_ULProgram->setInterval(500);
  connect(tmr_ULProgram, &QTimer::timeout, this, &FirmwarePanel::TimerFired);
  connect(bt_ULProgramNext, &QPushButton::clicked, this, [this] { job_->PressNext(); });
  connect(bt_ULProgramCancel, &QPushButton::clicked, this, [this] { job_->PressCancel(); });
}

FirmwarePanel::~FirmwarePanel() = default;

// Hiding and zeroing the bar lets ShowProgress see it appear again and ask for a refit; both
// buttons stay off until the job starts.
void FirmwarePanel::Begin(bool fullReset, std::string firmwarePath) {
  fullReset_ = fullReset;
  firmwarePath_ = std::move(firmwarePath);
  pb_ULProgram->hide();
  pb_ULProgram->setValue(0);
  st_ULProgram->setText(QString::fromUtf8(kBootLoaderConnectText));
  bt_ULProgramNext->setEnabled(false);
  bt_ULProgramCancel->setEnabled(false);
  tmr_ULProgram->start();
}

bool FirmwarePanel::Starting() const {
  return tmr_ULProgram->isActive();
}

void FirmwarePanel::CancelIfPossible() {
  if (bt_ULProgramCancel->isEnabled()) job_->PressCancel();
}

// The job runs inside this call and returns only when it ends; running_ is set around it so the
// window sends Escape to CancelIfPossible instead of closing.
void FirmwarePanel::TimerFired() {
  bt_ULProgramNext->setEnabled(true);
  bt_ULProgramCancel->setEnabled(true);
  running_ = true;
  if (fullReset_) {
    job_->FullReset();
  } else {
    job_->UploadFirmware(firmwarePath_);
  }
  // The port is closed after either job, and the window is told Accepted whatever the job's
  // outcome.
  session_.Port().Close();
  running_ = false;
  emit finished(QDialog::Accepted);
}

void FirmwarePanel::SetInstruction(const std::string& text) {
  st_ULProgram->setText(QString::fromStdString(text));
  FitText();
}

void FirmwarePanel::FitText() {
  // A longer text than the last one may need another line at the panel's width.
  st_ULProgram->setMinimumHeight(
      std::max(FourLines(*st_ULProgram), st_ULProgram->heightForWidth(st_ULProgram->width())));
  // Before the window is shown, the refit is left to the window's own sizing when it shows the
  // panel.
  if (isVisible()) emit refitWanted();
}

void FirmwarePanel::ShowProgress(int percent) {
  // Read before show(), so only the first value after Begin emits refitWanted: 0 then 37 refits
  // once, and a later 38 does not.
  const bool appears = pb_ULProgram->isHidden();
  pb_ULProgram->show();
  pb_ULProgram->setValue(percent);
  if (appears && isVisible()) emit refitWanted();
}

void FirmwarePanel::SetNextEnabled(bool enabled) {
  bt_ULProgramNext->setEnabled(enabled);
}

void FirmwarePanel::SetCancelEnabled(bool enabled) {
  bt_ULProgramCancel->setEnabled(enabled);
}

}  // namespace quillon
