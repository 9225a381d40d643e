#include "devicelink/object_commands.h"

#include <functional>
#include <optional>

#include "devicelink/device_text.h"
#include "devicelink/file_commands.h"
#include "model/text.h"

namespace quillon {
namespace {

constexpr int kObjectTimeoutMs = 1000;
constexpr int kFileTimeoutMs = 5000;
constexpr int kRunsBeforeAsking = 3;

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
    code = exchange();
    if (code == trOk || code == trCancelled || code == trLineLost || (fileCommand && code == trTransferInterrupted)) {
      break;
    }
  }
  if (code == trOk || (rule.noFileIsSuccess && code == trNoFile)) return DialogOutcome::doDone;
  if (code == trLineLost) {
    session.Prompt().ShowError(session.LineLostText());
    return DialogOutcome::doLineLost;
  }
  if (code == trCancelled || (fileCommand && code == trTransferInterrupted)) {
    session.Prompt().ShowMessage("Передача прервана пользователем");
    return DialogOutcome::doCancelled;
  }
  const std::string message =
      table.GetDescription() + ": " + ResultMessage(code, rule.direction, rule.kind, session.LastDeviceError());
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

TransferResult CmdGeto(ConsoleSession& session, const std::string& objectCode, std::string& payload) {
  return Exchange(session, " geto " + ToDeviceText(objectCode) + " ", &payload);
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

std::string ResultMessage(TransferResult code, TransferDirection direction, CommandKind kind, int deviceError) {
  const bool reading = direction == TransferDirection::Reading;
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

DialogOutcome ReadTable(ConsoleSession& session, const KT_TABLE& table, std::string& payload) {
  return RunWrapped(session, table, {kObjectTimeoutMs, TransferDirection::Reading, CommandKind::Object, false}, [&] {
    TransferResult code = CmdGeto(session, table.GetValue(), payload);
    if (code == trOk && !table.CheckDeviceLine(payload)) {
      payload.clear();
      session.PurgeInput();
      code = trBadReply;
    }
    return code;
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
