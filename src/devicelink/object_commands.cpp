#include "devicelink/object_commands.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "devicelink/device_text.h"
#include "devicelink/file_commands.h"
#include "model/text.h"

namespace quillon {
namespace {

constexpr int kObjectTimeoutMs = 1000;
constexpr int kFileTimeoutMs = 5000;
constexpr int kRunsBeforeAsking = 3;

// Errors that say the line damaged or lost something, rather than a device that refused a request.
bool IsLineError(TransferResult code) {
  return code == trTimeout || code == trBadReply || code == trNotConfirmed ||
         (code >= trFileTimeout && code <= trTooManyFailures);
}

TransferResult BadReply(ConsoleSession& session, TransferResult code) {
  session.PurgeInput();
  session.lineErrorSeen = true;
  return code;
}

// Before a repeated run: a command damaged on the line can draw more than one reply (the device may
// read its pieces as several commands), and a reply still on its way would answer the next command.
// Lets the line fall quiet for a moment, then purges. False when the user stopped meanwhile.
bool SettleLine(ConsoleSession& session) {
  constexpr int kQuietMs = 100;
  constexpr int kMaxBytes = 4096;
  std::uint8_t byte = 0;
  for (int i = 0; i < kMaxBytes; ++i) {
    const TransferResult waited = session.ReadByte(kQuietMs, byte);
    if (waited == trCancelled || waited == trLineLost) return false;
    if (waited != trOk) break;
  }
  session.PurgeInput();
  return true;
}

TransferResult Exchange(ConsoleSession& session, const std::string& command, std::string* payload) {
  session.SendText(command);
  CommandReply reply = session.WaitForReply();
  if (payload) *payload = reply.code == trOk ? FromDeviceText(reply.payload) : std::string();
  return reply.code;
}

struct WrapperRule {
  int timeoutMs;
  TransferDirection direction;
  CommandKind kind;
  bool noFileIsSuccess;  // the download: "no such file on the device" is a valid answer
};

DialogOutcome RunWrapped(ConsoleSession& session, const KT_TYPE& table, const WrapperRule& rule,
                         const std::function<TransferResult()>& exchange) {
  session.timeoutMs = rule.timeoutMs;
  session.PurgeInput();
  const bool fileCommand = rule.kind == CommandKind::File;
  TransferResult code = trTimeout;
  for (int run = 0; run < kRunsBeforeAsking; ++run) {
    if (run > 0) {
      if (!SettleLine(session)) {
        code = trCancelled;
        break;
      }
      session.timeoutMs = rule.timeoutMs;
    }
    code = exchange();
    if (IsLineError(code)) session.lineErrorSeen = true;
    if (code == trOk || code == trCancelled || code == trLineLost || (fileCommand && code == trTransferInterrupted)) {
      break;
    }
  }
  if (code == trOk || (rule.noFileIsSuccess && code == trNoFile)) {
    ++session.succeededSteps;
    return DialogOutcome::doDone;
  }
  if (code == trLineLost) {
    session.Prompt().ShowError(session.LineLostText());
    return DialogOutcome::doLineLost;
  }
  if (code == trCancelled || (fileCommand && code == trTransferInterrupted)) {
    session.Prompt().ShowMessage("Передача прервана пользователем");
    return DialogOutcome::doCancelled;
  }
  const std::string message =
      table.GetDescription() + ": " +
      ResultMessage(code, rule.direction, rule.kind, session.LastDeviceError(), session.fileFault);
  switch (session.Prompt().ShowErrorAbortRetryIgnore(message)) {
    case ModalResult::Abort:
      return DialogOutcome::doAbort;
    case ModalResult::Retry:
      return DialogOutcome::doRetry;
    default:
      return DialogOutcome::doSkip;
  }
}

}  // namespace

std::string GetoCommand(const std::string& objectCode) {
  return " geto " + ToDeviceText(objectCode) + " ";
}

TransferResult CmdGeto(ConsoleSession& session, const std::string& objectCode, std::string& payload) {
  return Exchange(session, GetoCommand(objectCode), &payload);
}

TransferResult CmdSeto(ConsoleSession& session, const std::string& objectCode, const std::string& deviceLine) {
  return Exchange(session, " seto " + ToDeviceText(objectCode) + " " + ToDeviceText(deviceLine) + " ", nullptr);
}

TransferResult CmdGetp(ConsoleSession& session, const std::string& fieldAddress, std::string& payload) {
  return Exchange(session, " getp " + ToDeviceText(fieldAddress) + " ", &payload);
}

TransferResult CmdDel(ConsoleSession& session, const std::string& fieldAddress) {
  return Exchange(session, " del " + ToDeviceText(fieldAddress) + " ", nullptr);
}

namespace {

// A geto whose reply must be exactly a line of the table; anything else is a damaged reply.
TransferResult CheckedGeto(ConsoleSession& session, const KT_TABLE& table, std::string& payload) {
  const TransferResult code = CmdGeto(session, table.GetValue(), payload);
  if (code != trOk || table.CheckDeviceLine(payload)) return code;
  payload.clear();
  return BadReply(session, trBadReply);
}

}  // namespace

std::string ResultMessage(TransferResult code, TransferDirection direction, CommandKind kind, int deviceError,
                          const FileFault& file) {
  const bool reading = direction == TransferDirection::Reading;
  const std::string because = file.reason.empty() ? "" : ": " + file.reason;
  switch (code) {
    case trDeviceTimeout:
      return reading ? "Тайм-аут при чтении" : "Тайм-аут при записи";
    case trBadObject:
      return "Неверный код объекта";
    case trBadValue:
      return "Неверное значение поля";
    case trTimeout:
      return "Нет ответа от устройства";
    case trLineLost:
      return LineLostMessage({});
    case trUnknownDeviceError:
      return "Неизвестная ошибка устройства " + std::to_string(deviceError);
    case trBadReply:
      return "Ответ устройства искажён (помехи на линии)";
    case trNotConfirmed:
      return "Записанные данные не подтверждены: устройство хранит другие значения";
    case trConvertFailed:
      return "Не удалось преобразовать файл «" + file.name + "»" + because;
    case trWriteFailed:
      return "Не удалось записать файл «" + file.name + "»" + because;
    case trBadFileName:
      return "Устройство прислало недопустимое имя файла «" + file.name + "»";
    default:
      break;
  }
  if (kind == CommandKind::File) {
    switch (code) {
      case trFileTimeout:
        return "Тайм-аут при загрузке файла";
      case trFileCrc:
        return "Ошибка CRC при загрузке файла";
      case trFileBlock:
        return "Ошибка блока при загрузке файла";
      case trTooManyFailures:
        return "Слишком много сбоев при загрузке файла";
      case trFileExists:
        return "Файл с таким именем уже существует";
      case trFileNotFound:
        return "Файл не найден";
      default:
        break;
    }
  }
  return "Ошибка " + std::to_string(ResultNumber(code));
}

DialogOutcome ReadObject(ConsoleSession& session, const KT_TYPE& table, std::string& payload) {
  return RunWrapped(session, table, {kObjectTimeoutMs, TransferDirection::Reading, CommandKind::Object, false},
                    [&] { return CmdGeto(session, table.GetValue(), payload); });
}

DialogOutcome ReadTable(ConsoleSession& session, const KT_TABLE& table, std::string& payload, bool verified) {
  // Well-formed replies of this table so far, over all runs: in verified mode a reply is taken when it
  // equals one of them. Two damaged replies that agree are as unlikely as two independent errors in
  // the same place; keeping the earlier ones lets a damaged reply cost one more reading, not a run.
  std::vector<std::string> seen;
  return RunWrapped(session, table, {kObjectTimeoutMs, TransferDirection::Reading, CommandKind::Object, false}, [&] {
    // A line that erred in this connection is verified from the next run on, this table's included.
    const bool check = verified || session.lineErrorSeen;
    TransferResult code = trOk;
    for (int reading = 0; reading < 2; ++reading) {
      code = CheckedGeto(session, table, payload);
      if (code != trOk) return code;
      if (!check) return code;
      if (std::find(seen.begin(), seen.end(), payload) != seen.end()) return code;
      seen.push_back(payload);
    }
    payload.clear();
    return BadReply(session, trBadReply);
  });
}

DialogOutcome WriteTable(ConsoleSession& session, const KT_TABLE& table, bool verified) {
  return RunWrapped(session, table, {kObjectTimeoutMs, TransferDirection::Writing, CommandKind::Object, false}, [&] {
    const std::string line = table.BuildDeviceLine();
    TransferResult code = CmdSeto(session, table.GetValue(), line);
    if (code != trOk || !(verified || session.lineErrorSeen)) return code;
    std::string payload;
    code = CheckedGeto(session, table, payload);
    if (code != trOk) return code;
    // The fields the device holds now, as they would be sent: a damaged command may have stored a
    // different value that the device still accepted.
    const std::optional<std::string> stored = table.WritableFieldsOf(payload);
    if (!stored || *stored != line) return BadReply(session, trNotConfirmed);
    return trOk;
  });
}

DialogOutcome ReadObjectParam(ConsoleSession& session, const KT_TYPE& table, const std::string& recordCode,
                              std::string& payload) {
  return RunWrapped(session, table, {kObjectTimeoutMs, TransferDirection::Reading, CommandKind::Object, false},
                    [&] { return CmdGetp(session, table.GetValue() + recordCode, payload); });
}

DialogOutcome WriteObject(ConsoleSession& session, const KT_TYPE& table, const std::string& deviceLine) {
  return RunWrapped(session, table, {kObjectTimeoutMs, TransferDirection::Writing, CommandKind::Object, false},
                    [&] { return CmdSeto(session, table.GetValue(), deviceLine); });
}

DialogOutcome DeleteObjectFile(ConsoleSession& session, const KT_TYPE& table, const std::string& recordCode) {
  return RunWrapped(session, table, {kObjectTimeoutMs, TransferDirection::Writing, CommandKind::Object, false},
                    [&] { return CmdDel(session, table.GetValue() + recordCode); });
}

DialogOutcome UploadObjectFile(ConsoleSession& session, const KT_TYPE& table, const std::string& recordCode,
                               const std::string& localWavPath) {
  return RunWrapped(session, table, {kFileTimeoutMs, TransferDirection::Writing, CommandKind::File, false},
                    [&] { return CmdUl(session, table.GetValue() + recordCode, localWavPath); });
}

DialogOutcome DownloadObjectFile(ConsoleSession& session, const KT_TYPE& table, const std::string& recordCode,
                                 const std::string& destinationFolder, std::string& localName) {
  return RunWrapped(session, table, {kFileTimeoutMs, TransferDirection::Reading, CommandKind::File, true},
                    [&] { return CmdDl(session, table.GetValue() + recordCode, destinationFolder, localName); });
}

}  // namespace quillon
