/*
 * Drives the boot loader's two dialogues, a firmware upload by YModem and a full settings reset,
 * over the session's port. UploadFirmware and FullReset each close the port at their end, run
 * RunUpload or RunReset and then show the message for the outcome. Both Run methods start through
 * Begin and CommonStart, which wait for "Далее", open the port and on USB follow the adapter out
 * and back in, and then trade fixed texts through WaitForText and SendText. PressNext and
 * PressCancel come from event handlers and set nextPressed_ or the session's stop request, which
 * every wait of the job checks.
 */
#include "devicelink/boot_loader_job.h"

#include <chrono>
#include <filesystem>
#include <optional>

#include "devicelink/ymodem.h"

namespace quillon {
namespace {

constexpr const char* kNotFound = "Устройство не обнаружено";
constexpr const char* kNoAnswer = "Нет ответа от устройства.";

constexpr const char* kUploadInstruction =
    "Выключите устройство из сети, а через несколько секунд снова включите. Загрузка начнется автоматически.";
constexpr const char* kUploadCancelled = "Загрузка отменена.";
constexpr const char* kUploadDone = "Прошивка загружена успешно. Устройство перезапущено.";
constexpr const char* kUploadStopped = "Загрузка прервана. Необходимо повторить загрузку.";
constexpr const char* kUploadFailed = "Ошибка при загрузке прошивки. Необходимо повторить загрузку.";

constexpr const char* kResetInstruction =
    "Выключите устройство из сети, а через несколько секунд снова включите. Сброс настроек будет проведен "
    "автоматически после запуска устройства.";
constexpr const char* kResetCancelled = "Операция отменена.";
constexpr const char* kResetStarting = "Идет запуск устройства...";
constexpr const char* kResetRunning = "Идет сброс настроек...";
constexpr const char* kResetDone = "Настройки сброшены.";

// The loader's progress during a full reset: each text must follow the previous one within its limit.
struct ResetStep {
  const char* text;
  int limitMs;
  int percent;
};
// The progress rises 20, 35, 65, 85, 100 as each text arrives; a step that misses its limit ends
// the reset as NoAnswer.
constexpr ResetStep kResetSteps[] = {
    {"Clearing timetables...", 10000, 20},
    {"Clearing menus...", 20000, 35},
    {"Clearing mailboxes...", 40000, 65},
    {"Deleting user files...", 60000, 85},
    {"All settings have been cleared.", 120000, 100},
};

// How a failed wait of the loader's dialogue ends the job.
BootLoaderOutcome WaitFailure(TransferResult result) {
  // Only a cancel counts as the user's doing; a timeout or a lost line becomes NoAnswer, which
  // ShowNoAnswer then words.
  return result == trCancelled ? BootLoaderOutcome::Cancelled : BootLoaderOutcome::NoAnswer;
}

// Leaves the port closed whichever way the job ends.
class ClosePortAtEnd {
 public:
  explicit ClosePortAtEnd(SerialPort& port) : port_(port) {}
  ~ClosePortAtEnd() { port_.Close(); }
  ClosePortAtEnd(const ClosePortAtEnd&) = delete;
  ClosePortAtEnd& operator=(const ClosePortAtEnd&) = delete;

 private:
  SerialPort& port_;
};

}  // namespace

BootLoaderJob::BootLoaderJob(ConsoleSession& session, DevicePorts& ports, BootLoaderPanel& panel)
    : session_(session), ports_(ports), panel_(panel) {}

void BootLoaderJob::PressNext() {
  // The flag is set before the pump is woken, so the wait's predicate sees it.
  nextPressed_ = true;
  session_.Pump().Wake();
}

void BootLoaderJob::PressCancel() {
  session_.RequestStop();
}

bool BootLoaderJob::WaitForNext() {
  // There is no deadline: only "Далее" or "Отмена" end this wait, and a cancel wins when both
  // came.
  session_.Pump().WaitUntil([this] { return nextPressed_ || session_.StopRequested(); },
                            std::chrono::steady_clock::time_point::max());
  return nextPressed_ && !session_.StopRequested();
}

void BootLoaderJob::ShowOpenFailure(const std::string& reason) {
  const char* text = ports_.IsUsb() ? "Не удалось открыть USB порт." : "Не удалось открыть COM порт.";
  session_.Prompt().ShowError(PortOpenMessage(text, reason));
}

bool BootLoaderJob::WaitForAdapter(bool present, std::string& path) {
  EventPump& pump = session_.Pump();
  for (;;) {
    // Each round sleeps up to kAdapterPollMs (200 ms) unless stopped, then looks for the port;
    // with present false it returns once none is found, with present true once one is, leaving its
    // path in path.
    pump.WaitUntil([this] { return session_.StopRequested(); }, pump.Now() + std::chrono::milliseconds(kAdapterPollMs));
    if (session_.StopRequested()) return false;
    path = ports_.FindUsbPort();
    if (path.empty() != present) return true;
  }
}

BootLoaderJob::Start BootLoaderJob::CommonStart(const std::string& instruction, BootLoaderOutcome& failure) {
  // Clearing both flags keeps a press or a cancel left from an earlier job from ending this one at
  // once.
  nextPressed_ = false;
  session_.ClearStop();
  if (!WaitForNext()) return Start::Cancelled;

  std::string reason;
  // Not-found and failed opens show their message here, which is why the final switches stay
  // silent for them.
  switch (OpenDevicePort(session_.Port(), ports_, reason)) {
    case PortOpenResult::NotFound:
      session_.Prompt().ShowError(kNotFound);
      failure = BootLoaderOutcome::NotFound;
      return Start::Failed;
    case PortOpenResult::Failed:
      ShowOpenFailure(reason);
      failure = BootLoaderOutcome::PortFailed;
      return Start::Failed;
    case PortOpenResult::Opened:
      break;
  }
  panel_.SetInstruction(instruction);
  panel_.SetNextEnabled(false);
  // A serial port stays open through the power cycle, and the loader's offer is then awaited on
  // it.
  if (!ports_.IsUsb()) return Start::Ready;

  // The loader speaks only right after power-on: wait for the adapter to go, then to come back, even
  // when the device happens to be in its loader already.
  session_.Port().Close();
  std::string adapterPath;
  if (!WaitForAdapter(false, adapterPath) || !WaitForAdapter(true, adapterPath)) return Start::Cancelled;
  const Start opened = OpenReturnedAdapter(adapterPath, failure);
  if (opened != Start::Ready) return opened;
  // Whatever came before the power cycle is not the loader of this start.
  session_.PurgeInput();
  return Start::Ready;
}

BootLoaderJob::Start BootLoaderJob::OpenReturnedAdapter(const std::string& path, BootLoaderOutcome& failure) {
  EventPump& pump = session_.Pump();
  // With 100 ms between tries and a 1500 ms limit, the loop gives up once the next try would fall
  // past the limit: about 16 opens when each one fails at once.
  const auto giveUpAt = pump.Now() + std::chrono::milliseconds(kReopenLimitMs);
  while (!session_.Port().Open(path)) {
    const auto nextTry = pump.Now() + std::chrono::milliseconds(kReopenRetryMs);
    if (nextTry > giveUpAt) {
      ShowOpenFailure(session_.Port().LastError());
      session_.Port().Close();
      failure = BootLoaderOutcome::PortFailed;
      return Start::Failed;
    }
    pump.WaitUntil([this] { return session_.StopRequested(); }, nextTry);
    if (session_.StopRequested()) return Start::Cancelled;
  }
  return Start::Ready;
}

void BootLoaderJob::ShowNoAnswer() {
  session_.Prompt().ShowError(session_.LineLost() ? session_.LineLostText() : kNoAnswer);
}

std::optional<BootLoaderOutcome> BootLoaderJob::Begin(const std::string& instruction) {
  // failure keeps Cancelled unless CommonStart returns Failed, in which case CommonStart has set
  // it.
  BootLoaderOutcome failure = BootLoaderOutcome::Cancelled;
  switch (CommonStart(instruction, failure)) {
    case Start::Cancelled:
      return BootLoaderOutcome::Cancelled;
    case Start::Failed:
      return failure;
    case Start::Ready:
      break;
  }
  // No outcome means the port is ready and the caller goes on with its dialogue.
  return std::nullopt;
}

BootLoaderOutcome BootLoaderJob::UploadFirmware(const std::string& firmwarePath) {
  ClosePortAtEnd closePort(session_.Port());
  const BootLoaderOutcome outcome = RunUpload(firmwarePath);
  switch (outcome) {
    case BootLoaderOutcome::Done:
      session_.Prompt().ShowMessage(kUploadDone);
      break;
    case BootLoaderOutcome::Cancelled:
      session_.Prompt().ShowMessage(kUploadCancelled);
      break;
    case BootLoaderOutcome::NoAnswer:
      ShowNoAnswer();
      break;
    case BootLoaderOutcome::UploadStopped:
      session_.Prompt().ShowError(kUploadStopped);
      break;
    case BootLoaderOutcome::UploadFailed:
      session_.Prompt().ShowError(kUploadFailed);
      break;
    case BootLoaderOutcome::NotFound:
    case BootLoaderOutcome::PortFailed:
      break;  // told when it happened
  }
  return outcome;
}

BootLoaderOutcome BootLoaderJob::RunUpload(const std::string& firmwarePath) {
  if (std::optional<BootLoaderOutcome> ended = Begin(kUploadInstruction)) return *ended;
  // The first text differs by port: over USB the offer is awaited as "2\r\n", over a serial port
  // as the loader's full prompt.
  const char* loaderOffer = ports_.IsUsb() ? "2\r\n" : "Press L to load new program";
  if (TransferResult r = session_.WaitForText(loaderOffer, 0); r != trOk) return WaitFailure(r);
  // Each answer is sent only after the loader's matching prompt, and every later prompt must come
  // within 3000 ms.
  session_.SendText("L");
  if (TransferResult r = session_.WaitForText("Load new program(Y/N)?", 3000); r != trOk) return WaitFailure(r);
  session_.SendText("Y");
  if (TransferResult r = session_.WaitForText("Start YModem upload", 3000); r != trOk) return WaitFailure(r);
  if (TransferResult r = session_.WaitForText("C", 3000); r != trOk) return WaitFailure(r);

  panel_.SetInstruction("Файл: " + std::filesystem::path(firmwarePath).filename().string());
  panel_.ShowProgress(0);
  // Input is purged after "C" so the YModem sender starts with nothing left over from the prompts;
  // firmwareProgress is on only for the send itself.
  session_.PurgeInput();
  session_.firmwareProgress = true;
  const TransferResult sent = YmodemSend(session_, firmwarePath);
  session_.firmwareProgress = false;
  // The loader restarts the device after the last block without a word; nothing more is awaited.
  if (sent == trOk) return BootLoaderOutcome::Done;
  // A cancelled send is UploadStopped and any other failure UploadFailed; both tell the user to
  // repeat the upload.
  return sent == trCancelled ? BootLoaderOutcome::UploadStopped : BootLoaderOutcome::UploadFailed;
}

BootLoaderOutcome BootLoaderJob::FullReset() {
  ClosePortAtEnd closePort(session_.Port());
  const BootLoaderOutcome outcome = RunReset();
  switch (outcome) {
    case BootLoaderOutcome::Done:
      session_.Prompt().ShowMessage(kResetDone);
      break;
    case BootLoaderOutcome::Cancelled:
      session_.Prompt().ShowMessage(kResetCancelled);
      break;
    case BootLoaderOutcome::NoAnswer:
      ShowNoAnswer();
      break;
    // Besides NotFound and PortFailed this takes the upload outcomes, which RunReset never
    // returns.
    default:
      break;  // told when it happened
  }
  return outcome;
}

BootLoaderOutcome BootLoaderJob::RunReset() {
  if (std::optional<BootLoaderOutcome> ended = Begin(kResetInstruction)) return *ended;
  if (TransferResult r = session_.WaitForText("Launching program...", 0); r != trOk) return WaitFailure(r);
  panel_.SetInstruction(kResetStarting);
  // Up to 120000 ms is allowed between the launch and the repairs prompt; after R is sent, the
  // next prompt must come within 3000 ms.
  if (TransferResult r = session_.WaitForText("Press R in 3s for repairs menu", 120000); r != trOk)
    return WaitFailure(r);
  session_.SendText("R");
  if (TransferResult r = session_.WaitForText("Enter RESET for full reset, REPAIR for file system repair", 3000);
      r != trOk) {
    return WaitFailure(r);
  }

  // From here on the loader clears the settings whatever the program does.
  panel_.SetCancelEnabled(false);
  // Unlike the single-letter answers, RESET is sent with a carriage return.
  session_.SendText("RESET\r");
  panel_.SetInstruction(kResetRunning);
  panel_.ShowProgress(0);
  for (const ResetStep& step : kResetSteps) {
    // Any result other than trOk, a cancel included, ends as NoAnswer, since the cancel button is
    // disabled by now.
    if (session_.WaitForText(step.text, step.limitMs) != trOk) return BootLoaderOutcome::NoAnswer;
    panel_.ShowProgress(step.percent);
  }
  return BootLoaderOutcome::Done;
}

}  // namespace quillon
