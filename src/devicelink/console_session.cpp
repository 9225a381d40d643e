/*
 * Every exchange with the device goes through Await. It appends newly arrived port bytes to one
 * buffer and asks a matcher whether the unconsumed text settles the wait. Otherwise it sleeps in
 * the event pump until data, Stop, a lost line or the deadline. The port's data handler and
 * RequestStop only set flags, which WaitForEvent reads and clears. Reply, text and byte waits
 * differ only in their matchers, which consume text by moving head_. Login and Quit script the
 * console's prompts on these waits, and LoginWithDialogs turns login results into dialog boxes.
 */
#include "devicelink/console_session.h"

#include "devicelink/device_text.h"
#include "devicelink/reply_parser.h"

namespace quillon {
namespace {

constexpr std::string_view kPasswordPrompt = "Password: ";
constexpr std::string_view kServiceMenuPrompt = "Your choice: ";

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

ConsoleSession::ConsoleSession(SerialPort& port, EventPump& pump) : port_(port), pump_(pump) {
  // The handler only raises a flag; the bytes themselves are read later, by TakeArrived inside a
  // wait.
  port_.SetDataArrivedHandler([this] { dataArrived_ = true; });
}

ConsoleSession::~ConsoleSession() {
  // The handler captures this, so it is removed before the session goes away.
  port_.SetDataArrivedHandler(nullptr);
}

UserPrompt& ConsoleSession::Prompt() const {
  return prompt_ ? *prompt_ : NoPrompt();
}

TransferReport& ConsoleSession::Report() const {
  return report_ ? *report_ : silentReport_;
}

void ConsoleSession::RequestStop() {
  stopRequested_ = true;
  pump_.Wake();
}

void ConsoleSession::PurgeInput() {
  port_.PurgeInput();
  ClearBuffer();
  dataArrived_ = false;
}

// Nothing is written to a lost line: the port is gone, and the next wait reports it.
void ConsoleSession::SendText(std::string_view bytes) {
  if (!bytes.empty() && !port_.LineLost()) port_.Write(std::string(bytes));
}

void ConsoleSession::SendByte(std::uint8_t byte) {
  if (!port_.LineLost()) port_.Write(std::string(1, static_cast<char>(byte)));
}

ConsoleSession::Deadline ConsoleSession::DeadlineIn(int ms) const {
  return pump_.Now() + std::chrono::milliseconds(ms);
}

ConsoleSession::Event ConsoleSession::WaitForEvent(Deadline deadline) {
  // The predicate is true at once while stopRequested_ stays set, so every later wait ends as
  // cancelled until a caller resets the flag.
  pump_.WaitUntil([this] { return stopRequested_ || dataArrived_ || port_.LineLost(); }, deadline);
  // A lost line outranks everything: nothing more will arrive and nothing can be sent.
  if (port_.LineLost()) return Event::LineLost;
  if (stopRequested_) return Event::Stop;
  if (dataArrived_) {
    dataArrived_ = false;
    return Event::Data;
  }
  return Event::Timeout;
}

TransferResult ConsoleSession::Await(Deadline deadline, const Matcher& matcher, OnTimeout onTimeout) {
  // Bytes that came before the wait started are matched at once, without sleeping.
  TakeArrived();
  for (;;) {
    if (std::optional<TransferResult> result = matcher()) return *result;
    switch (WaitForEvent(deadline)) {
      case Event::Data:
        TakeArrived();
        continue;
      case Event::Timeout:
        if (onTimeout == OnTimeout::DropText) ClearBuffer();
        return trTimeout;
      case Event::Stop:
        ClearBuffer();
        return trCancelled;
      case Event::LineLost:
        ClearBuffer();
        return trLineLost;
    }
  }
}

void ConsoleSession::TakeArrived() {
  std::string arrived = port_.ReadAvailable();
  if (arrived.empty()) return;
  // Consumed bytes are dropped only once they make up at least half the buffer: with 100 bytes and
  // head_ 60 the first 60 are erased before appending, while with head_ 40 the buffer is kept as
  // it is.
  if (head_ > 0 && head_ >= buffer_.size() / 2) {
    buffer_.erase(0, head_);
    head_ = 0;
  }
  buffer_ += arrived;
}

void ConsoleSession::Consume(std::size_t count) {
  head_ += count;
  // Reaching the end of the buffer resets it to empty, so a fully read buffer never grows.
  if (head_ >= buffer_.size()) ClearBuffer();
}

void ConsoleSession::ClearBuffer() {
  buffer_.clear();
  head_ = 0;
}

CommandReply ConsoleSession::WaitForReply() {
  // A Stop pressed during an earlier exchange does not cancel this one.
  stopRequested_ = false;
  CommandReply reply;
  reply.code = Await(DeadlineIn(timeoutMs), [&]() -> std::optional<TransferResult> {
    ParsedReply parsed = ParseReply(ReplyBuffer());
    if (!parsed.complete) return std::nullopt;
    // Only the bytes the parser used are consumed; text after the prompt stays for the next wait.
    Consume(parsed.consumed);
    reply.deviceError = parsed.code;
    lastDeviceError_ = parsed.code;
    reply.payload = std::move(parsed.payload);
    return parsed.Result();
  });
  return reply;
}

TransferResult ConsoleSession::WaitForAnyText(const std::vector<std::string_view>& texts, std::size_t* found) {
  return WaitForAnyTextUntil(texts, DeadlineIn(timeoutMs), found);
}

TransferResult ConsoleSession::WaitForText(std::string_view expected, int limitMs) {
  // A nonzero limit also becomes timeoutMs for later waits; with 0 the deadline is the clock's
  // maximum and timeoutMs is unchanged.
  if (limitMs != 0) timeoutMs = limitMs;
  return WaitForAnyTextUntil({expected}, limitMs != 0 ? DeadlineIn(limitMs) : Deadline::max(), nullptr);
}

TransferResult ConsoleSession::WaitForAnyTextUntil(const std::vector<std::string_view>& texts, Deadline deadline,
                                                   std::size_t* found) {
  stopRequested_ = false;
  return Await(deadline, [&]() -> std::optional<TransferResult> {
    const std::string_view received = ReplyBuffer();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // Texts are tried in list order on the whole unconsumed text, so an earlier entry wins even
      // when a later one occurs first.
      const std::size_t at = received.find(texts[i]);
      if (at != std::string_view::npos) {
        Consume(at + texts[i].size());
        if (found) *found = i;
        return trOk;
      }
    }
    return std::nullopt;
  });
}

TransferResult ConsoleSession::ReadByte(int limitMs, std::uint8_t& byte) {
  timeoutMs = limitMs;
  // The buffer is waited on only when it is empty, so a byte already received is returned without
  // touching the pump.
  if (head_ >= buffer_.size()) {
    const TransferResult waited = Await(DeadlineIn(limitMs), [this]() -> std::optional<TransferResult> {
      if (head_ < buffer_.size()) return trOk;
      return std::nullopt;
    });
    // Unlike the text waits, this one keeps the stop flag, so a Stop set earlier ends it with
    // trCancelled.
    if (waited != trOk) return waited;
  }
  byte = static_cast<std::uint8_t>(buffer_[head_]);
  Consume(1);
  return trOk;
}

TransferResult ConsoleSession::Login(const std::string& loginPassword) {
  // Leaves the service menu if it is open, then ends a console session if one is open.
  SendText("6\r quit\r");
  ClearBuffer();
  stopRequested_ = false;
  dataArrived_ = false;
  // The whole time-out is spent collecting: the device may print several screens before it settles.
  const TransferResult collected = Await(
      DeadlineIn(timeoutMs), [] { return std::optional<TransferResult>(); }, OnTimeout::KeepText);
  // The collecting matcher never succeeds, so only a time-out means the device settled; Stop or a
  // lost line ends the login here.
  if (collected != trTimeout) return collected;
  TakeArrived();
  // The prompt must be the last text, not merely appear somewhere, because earlier screens may
  // have printed it before more output.
  if (!EndsWith(ReplyBuffer(), kPasswordPrompt)) {
    SendText("\r");
    ClearBuffer();
    const TransferResult prompted = Await(DeadlineIn(timeoutMs), [this]() -> std::optional<TransferResult> {
      if (EndsWith(ReplyBuffer(), kPasswordPrompt)) return trOk;
      return std::nullopt;
    });
    if (prompted != trOk) return prompted;
  }
  // Written with WriteSecret rather than SendText, after conversion to the device's code page.
  if (!port_.LineLost()) port_.WriteSecret(ToDeviceText(loginPassword) + "\r");
  ClearBuffer();
  stopRequested_ = false;
  dataArrived_ = false;
  // The service menu prompt counts as success only for the service menu password, so an ordinary
  // login is not fooled by it.
  const bool serviceMenuCounts = loginPassword == kServiceMenuPassword;
  return Await(DeadlineIn(timeoutMs), [&]() -> std::optional<TransferResult> {
    const std::string_view received = ReplyBuffer();
    // The console prompt is tested before the error words, so a reply holding both counts as
    // logged in.
    if (std::size_t at = received.find('#'); at != std::string_view::npos) {
      Consume(at + 1);
      return trOk;
    }
    if (std::size_t at = received.find(kServiceMenuPrompt); serviceMenuCounts && at != std::string_view::npos) {
      Consume(at + kServiceMenuPrompt.size());
      return trOk;
    }
    if (received.find("ERROR") != std::string_view::npos) {
      ClearBuffer();
      return trBadPassword;
    }
    if (received.find("BUSY") != std::string_view::npos) {
      ClearBuffer();
      return trBusy;
    }
    return std::nullopt;
  });
}

DialogOutcome ConsoleSession::LoginWithDialogs() {
  timeoutMs = 1000;
  PurgeInput();
  TransferResult result = trTimeout;
  // Only time-outs are retried; a wrong password, a busy device, Stop or a lost line ends the
  // attempts at once.
  for (int attempt = 0; attempt < 3 && result == trTimeout; ++attempt) result = Login(password);
  switch (result) {
    case trOk:
      ++succeededSteps;
      return DialogOutcome::doDone;
    case trLineLost:
      Prompt().ShowError(LineLostText());
      return DialogOutcome::doLineLost;
    case trCancelled:
      Prompt().ShowMessage("Передача прервана пользователем");
      return DialogOutcome::doCancelled;
    case trBadPassword: {
      // The dialog starts with the current password; an accepted entry replaces it and the
      // caller's retry logs in again with it.
      std::optional<std::string> entered = Prompt().AskText("Неверный пароль", "Введите пароль:", password);
      if (!entered) return DialogOutcome::doCancelled;
      password = *entered;
      return DialogOutcome::doRetry;
    }
    case trBusy:
      // Any answer other than Abort retries the login.
      return Prompt().ShowErrorAbortRetry("Устройство занято. Дождитесь освобождения всех линий.") == ModalResult::Abort
                 ? DialogOutcome::doAbort
                 : DialogOutcome::doRetry;
    default:
      return Prompt().ShowErrorAbortRetry("Нет ответа от устройства") == ModalResult::Abort ? DialogOutcome::doAbort
                                                                                            : DialogOutcome::doRetry;
  }
}

TransferResult ConsoleSession::Quit() {
  SendText(" quit\r");
  ClearBuffer();
  stopRequested_ = false;
  dataArrived_ = false;
  return Await(DeadlineIn(timeoutMs), [this]() -> std::optional<TransferResult> {
    const std::string_view received = ReplyBuffer();
    if (received.find("OK") != std::string_view::npos) {
      ClearBuffer();
      return trOk;
    }
    // A session that had already ended answers with the login prompt; the carriage return leaves
    // that prompt, and the quit still counts as done.
    if (received.find("Password:") != std::string_view::npos) {
      ClearBuffer();
      SendText("\r");
      return trOk;
    }
    return std::nullopt;
  });
}

}  // namespace quillon
