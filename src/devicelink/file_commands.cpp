#include "devicelink/file_commands.h"

#include <filesystem>

#include "devicelink/device_text.h"
#include "devicelink/reply_parser.h"
#include "devicelink/ymodem.h"
#include "model/file_commit.h"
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

// A file of our own that is gone when the command ends, whichever way it ends (a file renamed away in
// the meantime is not touched).
struct RemovedAtEnd {
  fs::path path;
  explicit RemovedAtEnd(fs::path file) : path(std::move(file)) {}
  ~RemovedAtEnd() {
    std::error_code ignored;
    if (!path.empty()) fs::remove(path, ignored);
  }
  RemovedAtEnd(const RemovedAtEnd&) = delete;
  RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;
};

ConversionResult Unconverted() {
  return {ConversionResult::Fault::Content, "преобразование недоступно"};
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
  session.fileFault = {};
  std::error_code error;
  if (!fs::is_regular_file(fs::path(localWavPath), error)) return trNoFile;
  fs::create_directories(fs::path(session.tempFolder), error);
  const fs::path converted = fs::path(session.tempFolder) / (DeviceFileName(localWavPath) + ".ktm");
  fs::remove(converted, error);
  const ConversionResult conversion =
      session.converter ? session.converter->WavToDevice(localWavPath, converted.string()) : Unconverted();
  // Whether the WAV or the disk failed, it is this recording that cannot go to the device.
  if (!conversion.ok()) {
    session.fileFault = {fs::path(localWavPath).filename().string(), conversion.reason};
    return trConvertFailed;
  }

  session.SendText(" ul " + ToDeviceText(fieldAddress) + " ");
  if (const TransferResult waited = session.WaitForAnyText({"C"}); waited != trOk) return waited;
  session.PurgeInput();
  std::string earlyReply;
  const TransferResult sent = YmodemSend(session, converted.string(), &earlyReply);
  if (sent == trCancelled || sent == trLineLost) return sent;
  // The closing ACK was lost but the device answered: its answer is the upload's result.
  if (!earlyReply.empty()) {
    const ParsedReply reply = ParseReply(earlyReply);
    session.NoteDeviceError(reply.code);
    return reply.Result();
  }
  return ReplyAfterTransfer(session, sent);
}

TransferResult CmdDl(ConsoleSession& session, const std::string& fieldAddress, const std::string& destinationFolder,
                     std::string& localName) {
  localName.clear();
  session.fileFault = {};
  session.SendText(" dl " + ToDeviceText(fieldAddress) + " ");
  std::size_t found = 0;
  if (const TransferResult waited = session.WaitForAnyText({"-", "START"}, &found); waited != trOk) return waited;
  if (found == 0) return trNoFile;

  std::string receivedName;
  const TransferResult received = YmodemReceive(session, session.tempFolder, receivedName);
  // The received file (complete or not) is only the conversion's source.
  const RemovedAtEnd receivedFile(receivedName.empty() ? fs::path() : fs::path(session.tempFolder) / receivedName);
  if (received == trCancelled || received == trLineLost) return received;
  const TransferResult code = ReplyAfterTransfer(session, received);
  if (code != trOk) return code;
  // The batch ended without a file: nothing to convert.
  if (receivedName.empty()) return trNoFile;

  // The user's recording of the same name is replaced only by a complete new one: the conversion writes
  // beside it under another name, which then takes its place in one rename.
  const std::string wavName = fs::path(receivedName).replace_extension(".wav").string();
  const fs::path target = fs::path(destinationFolder) / wavName;
  fs::path partial = target;
  partial += ".~receiving";
  const RemovedAtEnd partialFile(partial);
  std::error_code error;
  fs::create_directories(fs::path(destinationFolder), error);
  const ConversionResult conversion =
      session.converter ? session.converter->DeviceToWav(receivedFile.path.string(), partial.string()) : Unconverted();
  if (conversion.fault == ConversionResult::Fault::Disk) {
    session.fileFault = {target.string(), conversion.reason};
    return trWriteFailed;
  }
  if (!conversion.ok()) {
    session.fileFault = {receivedName, conversion.reason};
    return trConvertFailed;
  }
  std::string reason;
  if (!CommitFileDurably(partial, target, &reason)) {
    session.fileFault = {target.string(), reason};
    return trWriteFailed;
  }
  localName = wavName;
  return trOk;
}

}  // namespace quillon
