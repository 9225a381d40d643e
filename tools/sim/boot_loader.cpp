/*
 * Plays the device's power-on sequence on the line: a banner, a three-tick countdown for "L", a
 * Y/N question that starts a YModem receive of a firmware image, then the program start with a
 * window for "R" to the repair menu. Every wait goes through context_.Scaled, and windows for a
 * key never shrink below kKeyWindowFloorMs. The state is kLoader while this runs and kLoggedOut
 * when Run returns; a received image is appended to context_.record.firmware with its name, size
 * and CRC-32.
 */
#include "boot_loader.h"

#include "ymodem.h"

namespace quillon::sim {

namespace {

// Windows in which the loader waits for a key are scaled too, but never below this, so that a test
// client under load still gets its key in.
constexpr int kKeyWindowFloorMs = 300;

}  // namespace

char BootLoader::AwaitKey(TimePoint deadline, std::string_view keys) {
  for (;;) {
    // Bytes that are not among the keys are swallowed, and the loop keeps the same deadline, so
    // stray input does not extend the window.
    auto byte = context_.line.ReadByte(deadline);
    if (!byte) return 0;
    char c = static_cast<char>(*byte);
    if (keys.find(c) != std::string_view::npos) return c;
  }
}

std::optional<std::string> BootLoader::AwaitLine(Millis window) {
  auto deadline = After(window);
  std::string text;
  for (;;) {
    auto byte = context_.line.ReadByte(deadline);
    if (!byte) return std::nullopt;
    char c = static_cast<char>(*byte);
    // CR and LF before any text are skipped, so the LF of a CR LF or an empty line does not end an
    // empty answer; typed characters are echoed but line ends are not.
    if (c == '\r' || c == '\n') {
      if (text.empty()) continue;
      return text;
    }
    context_.line.Write(std::string_view(&c, 1));
    text.push_back(c);
  }
}

void BootLoader::Run() {
  context_.state = DeviceState::kLoader;
  Line& line = context_.line;
  line.Sleep(context_.Scaled(300));
  line.Write("\r\nRM72x boot loader 1.07\r\n");
  if (LoaderPrompt(true)) {
    // A failed upload leaves the device in its loader until an image arrives or the power goes.
    while (!LoaderPrompt(false)) {
    }
  }
  StartProgram();
}

// Returns true when an upload was started and failed.
bool BootLoader::LoaderPrompt(bool countdown) {
  Line& line = context_.line;
  line.Write("Press L to load new program\r\n");
  char key = 0;
  if (countdown) {
    for (const char* tick : {"3\r\n", "2\r\n", "1\r\n"}) {
      line.Write(tick);
      // Each tick gets its own scaled window of one second, so "L" counts during any of the three;
      // no key in all three means no upload and the program starts.
      key = AwaitKey(After(context_.Scaled(1000, kKeyWindowFloorMs)), "Ll");
      if (key) break;
    }
    if (!key) return false;
  } else {
    AwaitKey(TimePoint::max(), "Ll");
  }
  line.Write("\r\nLoad new program(Y/N)?");
  key = AwaitKey(After(context_.Scaled(10000, kKeyWindowFloorMs)), "YyNn");
  // A timeout returns 0 and, like "N" or "n", declines without an upload.
  if (key != 'Y' && key != 'y') {
    line.Write("\r\n");
    return false;
  }
  line.Write("\r\nStart YModem upload\r\n");
  ReceiveOptions options;
  options.refuse_blocks = context_.settings.faults.nak_blocks;
  ReceiveOutcome outcome = ReceiveFile(line, options);
  // A nonzero error or a missing file both count as a failed upload, which keeps the device in its
  // loader.
  if (outcome.error != 0 || !outcome.file) {
    line.Write("\r\nUpload failed (" + std::to_string(outcome.error) + ")\r\n");
    return true;
  }
  context_.record.firmware.push_back({outcome.file->name, outcome.file->data.size(), Crc32(outcome.file->data)});
  line.Write("\r\nProgram loaded, " + std::to_string(outcome.file->data.size()) + " bytes\r\n");
  return false;
}

void BootLoader::StartProgram() {
  Line& line = context_.line;
  line.Write("Launching program...\r\n");
  line.Sleep(context_.Scaled(4000));
  line.Write("Press R in 3s for repairs menu\r\n");
  if (AwaitKey(After(context_.Scaled(3000, kKeyWindowFloorMs)), "Rr")) RepairMenu();
  line.Write("System started\r\n");
  context_.state = DeviceState::kLoggedOut;
}

void BootLoader::RepairMenu() {
  Line& line = context_.line;
  line.Write("\r\nEnter RESET for full reset, REPAIR for file system repair\r\n");
  // On timeout AwaitLine yields nothing, which equals neither "RESET" nor "REPAIR" and so ends in
  // "Unknown command".
  auto answer = AwaitLine(context_.Scaled(30000, kKeyWindowFloorMs));
  line.Write("\r\n");
  if (answer == "RESET") {
    FullReset();
  } else if (answer == "REPAIR") {
    line.Write("Checking file system...\r\n");
    line.Sleep(context_.Scaled(2000));
    line.Write("File system OK\r\n");
  } else {
    line.Write("Unknown command\r\n");
  }
}

void BootLoader::FullReset() {
  static constexpr const char* kSteps[] = {"Clearing timetables...", "Clearing menus...", "Clearing mailboxes...",
                                           "Deleting user files...", "All settings have been cleared."};
  Line& line = context_.line;
  const auto& delays = context_.settings.reset_step_ms;
  for (std::size_t i = 0; i < std::size(kSteps); ++i) {
    // Delays come from settings.reset_step_ms by step index, with 1000 ms for missing entries;
    // with two entries, steps three to five wait a scaled 1000 ms each.
    line.Sleep(context_.Scaled(i < delays.size() ? delays[i] : 1000));
    // The store is reset and the reset counted only before the last line is written, so the
    // earlier steps change nothing.
    if (i + 1 == std::size(kSteps)) {
      context_.store.ResetToDefaults();
      ++context_.record.full_resets;
    }
    line.Write(std::string(kSteps[i]) + "\r\n");
  }
}

}  // namespace quillon::sim
