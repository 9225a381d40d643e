#include "devicelink/file_commands.h"

#include <filesystem>

#include "devicelink/device_text.h"
#include "devicelink/reply_parser.h"
#include "devicelink/ymodem.h"
#include "model/text.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kDeviceNameChars = 12;

bool IsReplacedByUnderscore(char32_t ch) {
  return ch <= 32 || ch == '?' || ch == '\\' || !IsCp1251Char(ch);
}

// After a failed transfer of our own the device's following reply ("ERR 17": the transfer was
// interrupted) would read as a stop by the user; our reason is the one to report.
TransferResult ReplyAfterTransfer(ConsoleSession& session, TransferResult transferResult) {
  if (transferResult == trLineLost) return trLineLost;
  const CommandReply reply = session.WaitForReply();
  if (reply.code == trCancelled || reply.code == trLineLost) return reply.code;
  if (transferResult != trOk && transferResult != trTransferInterrupted) return transferResult;
  return reply.code;
}

}  // namespace

std::string DeviceFileName(const std::string& localPath) {
  std::string name = fs::path(localPath).filename().string();
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  std::u32string chars = DecodeUtf8(name);
  if (chars.size() > kDeviceNameChars) chars.resize(kDeviceNameChars);
  for (char32_t& ch : chars) {
    if (IsReplacedByUnderscore(ch)) ch = '_';
  }
  return EncodeUtf8(chars);
}

TransferResult CmdUl(ConsoleSession& session, const std::string& fieldAddress, const std::string& localWavPath) {
  std::error_code error;
  if (!fs::is_regular_file(fs::path(localWavPath), error)) return trNoFile;
  fs::create_directories(fs::path(session.tempFolder), error);
  const fs::path converted = fs::path(session.tempFolder) / (DeviceFileName(localWavPath) + ".ktm");
  fs::remove(converted, error);
  if (!session.converter || !session.converter->WavToDevice(localWavPath, converted.string())) return trConvertFailed;

  session.SendText(" ul " + ToDeviceText(fieldAddress) + " ");
  if (const TransferResult waited = session.WaitForAnyText({"C"}); waited != trOk) return waited;
  session.PurgeInput();
  std::string earlyReply;
  const TransferResult sent = YmodemSend(session, converted.string(), &earlyReply);
  if (sent == trCancelled || sent == trLineLost) return sent;
  // The closing ACK was lost but the device answered: its answer is the upload's result.
  if (!earlyReply.empty()) {
    const int number = ParseReply(earlyReply).code;
    return number == 0 ? trOk : DeviceErrorResult(number);
  }
  return ReplyAfterTransfer(session, sent);
}

TransferResult CmdDl(ConsoleSession& session, const std::string& fieldAddress, const std::string& destinationFolder,
                     std::string& localName) {
  localName.clear();
  session.SendText(" dl " + ToDeviceText(fieldAddress) + " ");
  std::size_t found = 0;
  if (const TransferResult waited = session.WaitForAnyText({"-", "START"}, &found); waited != trOk) return waited;
  if (found == 0) return trNoFile;

  std::error_code error;
  fs::create_directories(fs::path(destinationFolder), error);
  std::string receivedName;
  const TransferResult received = YmodemReceive(session, session.tempFolder, receivedName);
  if (received == trCancelled || received == trLineLost) return received;
  const TransferResult code = ReplyAfterTransfer(session, received);
  if (code != trOk) return code;
  // The batch ended without a file: nothing to convert.
  if (receivedName.empty()) return trNoFile;

  const fs::path temporary = fs::path(session.tempFolder) / receivedName;
  const std::string wavName = fs::path(receivedName).replace_extension(".wav").string();
  const fs::path target = fs::path(destinationFolder) / wavName;
  fs::remove(target, error);
  const bool converted = session.converter && session.converter->DeviceToWav(temporary.string(), target.string());
  fs::remove(temporary, error);
  if (!converted) return trConvertFailed;
  localName = wavName;
  return trOk;
}

}  // namespace quillon
