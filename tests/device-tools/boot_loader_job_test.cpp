/*
 * Checks BootLoaderJob's firmware upload and full reset against a scripted loader on
 * DeviceFixture's link. FirmwareLoader and PlayResetLoader answer the job's writes through
 * link.onWrite and queue replies with Deliver. link.At presses Next or Cancel at set milliseconds
 * of the link's clock. Each test runs UploadFirmware or FullReset to its end, then checks the
 * outcome, the prompt messages in "kind: text" form, the port's open history and the panel's
 * record.
 */
#include "devicelink/boot_loader_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "device_fixture.h"
#include "devicelink/ymodem.h"

namespace quillon::test {
namespace {

const std::string kOk = "message: Прошивка загружена успешно. Устройство перезапущено.";
const std::string kCancelled = "message: Загрузка отменена.";
const std::string kNoAnswer = "error: Нет ответа от устройства.";
const std::string kStopped = "error: Загрузка прервана. Необходимо повторить загрузку.";
const std::string kFailed = "error: Ошибка при загрузке прошивки. Необходимо повторить загрузку.";

// The loader's side of a firmware upload, with knobs for its faults.
struct FirmwareLoader {
  // A negative value means "L" is never answered.
  int yesNoDelayMs = 50;      // "Load new program(Y/N)?" after "L"
  bool refuseBlocks = false;  // NAK every block
  bool ignoreBlocks = false;  // answer no block
  std::string received;       // data of the blocks after the header
  std::uintmax_t announcedSize = 0;
  // Stays -1 until the job writes "L".
  long long lSentAtMs = -1;

  // Matches each write exactly. "L" and "Y" get the loader's texts. The final EOT is answered with
  // an ACK (0x06) followed by "C" to ask for the next file. Blocks go to OnBlock.
  void Attach(DeviceFixture& f) {
    f.link.onWrite = [this, &f](const std::string& bytes) {
      if (bytes == "L") {
        lSentAtMs = f.link.ElapsedMs();
        if (yesNoDelayMs >= 0) f.link.Deliver("L\r\nLoad new program(Y/N)?", yesNoDelayMs);
      } else if (bytes == "Y") {
        f.link.Deliver("Y\r\nStart YModem upload\r\n", 20);
        f.link.Deliver("C", 40);
      } else if (bytes.size() == 1 && bytes[0] == kEOT) {
        f.link.Deliver(
            "\x06"
            "C",
            5);
      } else if (!bytes.empty() && (bytes[0] == kSOH || bytes[0] == kSTX)) {
        OnBlock(f, bytes);
      }
    };
  }

  void OnBlock(DeviceFixture& f, const std::string& block) {
    if (ignoreBlocks) return;
    if (refuseBlocks) {
      f.link.Deliver(std::string(1, static_cast<char>(kNAK)), 5);
      return;
    }
    // A block is 3 header bytes (start byte, number, complement) followed by kLongBlock data bytes
    // for STX or kShortBlock for SOH.
    const std::size_t length = block[0] == kSTX ? kLongBlock : kShortBlock;
    const std::string data = block.substr(3, length);
    const int number = static_cast<unsigned char>(block[1]);
    // Block 0 holds the name, a NUL and the size as decimal text, so stoull reads 1500 for this
    // image. An empty block 0, or one arriving after data, ends the batch and gets a plain ACK.
    if (number == 0 && data[0] != '\0' && received.empty()) {
      announcedSize = std::stoull(data.substr(data.find('\0') + 1));
      f.link.Deliver(
          "\x06"
          "C",
          5);
    } else if (number != 0) {
      // Padding is appended too, so the test compares only the first image_.size() bytes.
      received += data;
      f.link.Deliver("\x06", 5);
    } else {
      f.link.Deliver("\x06", 5);
    }
  }
};

class BootLoaderJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random seed and the test name keep folders apart between tests and runs.
    folder_ = std::filesystem::temp_directory_path() /
              ("quillon-bootloader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    firmware_ = (folder_ / "rm72x-1.4.bin").string();
    // Bytes 0, 7, 14 and so on, wrapping at 256, so a misplaced or lost block changes the
    // comparison.
    for (int i = 0; i < 1500; ++i) image_ += static_cast<char>(i * 7 % 256);
    std::ofstream(firmware_, std::ios::binary) << image_;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  std::string firmware_;
  std::string image_;
  DeviceFixture f_;
  RecordingPanel panel_;
};

TEST_F(BootLoaderJobTest, UploadOverComPortAnswersTheLoaderAndSendsTheImage) {
  BootLoaderJob job(f_.session, f_.ports, panel_);
  FirmwareLoader loader;
  loader.Attach(f_);
  f_.link.At(500, [&] { job.PressNext(); });
  f_.link.Deliver("Boot 2.1\r\nPress L to load new program\r\n", 3000, 7);

  // The job writes "L" and then "Y", uploads the image and closes the port again.
  EXPECT_EQ(job.UploadFirmware(firmware_), BootLoaderOutcome::Done);

  EXPECT_EQ(f_.prompt.shown, std::vector<std::string>{kOk});
  EXPECT_EQ(f_.port.opened, std::vector<std::string>{"/dev/ttyUSB7"});
  EXPECT_FALSE(f_.port.IsOpen());
  EXPECT_EQ(loader.announcedSize, image_.size());
  EXPECT_EQ(loader.received.substr(0, image_.size()), image_);
  ASSERT_GE(panel_.instructions.size(), 2u);
  EXPECT_EQ(panel_.instructions[0],
            "Выключите устройство из сети, а через несколько секунд снова включите. Загрузка начнется автоматически.");
  EXPECT_EQ(panel_.instructions[1], "Файл: rm72x-1.4.bin");
  EXPECT_FALSE(panel_.nextEnabled);
  EXPECT_EQ(f_.link.writes[0], "L");
  EXPECT_EQ(f_.link.writes[1], "Y");
}

TEST_F(BootLoaderJobTest, UploadEndsWithTheMessageOfWhatWentWrong) {
  struct Case {
    const char* name;
    std::function<void(DeviceFixture&, FirmwareLoader&, BootLoaderJob&)> arrange;
    bool pressNext;
    BootLoaderOutcome outcome;
    std::vector<std::string> shown;
  };
  // In each case the port ends up closed, and without a Next press it is never opened.
  const std::vector<Case> cases = {
      {"cancel before next",
       [](DeviceFixture& f, FirmwareLoader&, BootLoaderJob& job) { f.link.At(300, [&job] { job.PressCancel(); }); },
       false,
       BootLoaderOutcome::Cancelled,
       {kCancelled}},
      {"no device",
       [](DeviceFixture& f, FirmwareLoader&, BootLoaderJob&) { f.ports.path.clear(); },
       true,
       BootLoaderOutcome::NotFound,
       {"error: Устройство не обнаружено"}},
      {"port refused",
       [](DeviceFixture& f, FirmwareLoader&, BootLoaderJob&) { f.port.refuseOpen = true; },
       true,
       BootLoaderOutcome::PortFailed,
       {"error: Не удалось открыть COM порт.\nPermission denied"}},
      {"cancel while waiting for the loader",
       [](DeviceFixture& f, FirmwareLoader&, BootLoaderJob& job) { f.link.At(60000, [&job] { job.PressCancel(); }); },
       true,
       BootLoaderOutcome::Cancelled,
       {kCancelled}},
      {"loader silent after L",
       [](DeviceFixture& f, FirmwareLoader& loader, BootLoaderJob&) {
         // A loader that answers "L" after 2.9 s is accepted and one that answers after 3.1 s
         // gives NoAnswer, so the job's wait for the offer ends between the two.
         loader.yesNoDelayMs = -1;
         f.link.Deliver("Press L to load new program", 1000);
       },
       true,
       BootLoaderOutcome::NoAnswer,
       {kNoAnswer}},
      {"loader answers L after 3.1 s",
       [](DeviceFixture& f, FirmwareLoader& loader, BootLoaderJob&) {
         loader.yesNoDelayMs = 3100;
         f.link.Deliver("Press L to load new program", 1000);
       },
       true,
       BootLoaderOutcome::NoAnswer,
       {kNoAnswer}},
      {"loader answers L after 2.9 s",
       [](DeviceFixture& f, FirmwareLoader& loader, BootLoaderJob&) {
         loader.yesNoDelayMs = 2900;
         f.link.Deliver("Press L to load new program", 1000);
       },
       true,
       BootLoaderOutcome::Done,
       {kOk}},
      {"loader refuses every block",
       [](DeviceFixture& f, FirmwareLoader& loader, BootLoaderJob&) {
         loader.refuseBlocks = true;
         f.link.Deliver("Press L to load new program", 1000);
       },
       true,
       BootLoaderOutcome::UploadFailed,
       {kFailed}},
      {"cancel during the transfer",
       [](DeviceFixture& f, FirmwareLoader& loader, BootLoaderJob& job) {
         // With the blocks going unanswered, a cancel during the transfer gives UploadStopped, not
         // Cancelled.
         loader.ignoreBlocks = true;
         f.link.Deliver("Press L to load new program", 1000);
         f.link.At(1200, [&job] { job.PressCancel(); });
       },
       true,
       BootLoaderOutcome::UploadStopped,
       {kStopped}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceFixture f;
    RecordingPanel panel;
    BootLoaderJob job(f.session, f.ports, panel);
    FirmwareLoader loader;
    loader.Attach(f);
    if (c.pressNext) f.link.At(100, [&job] { job.PressNext(); });
    c.arrange(f, loader, job);
    EXPECT_EQ(job.UploadFirmware(firmware_), c.outcome);
    EXPECT_EQ(f.prompt.shown, c.shown);
    EXPECT_FALSE(f.port.IsOpen());
    if (!c.pressNext) {
      EXPECT_TRUE(f.port.opened.empty());
    }
  }
}

TEST_F(BootLoaderJobTest, UsbUploadWaitsForTheAdapterToGoAndComeBack) {
  f_.ports.usb = true;
  f_.ports.offFromMs = 2000;
  f_.ports.onAgainMs = 4000;
  BootLoaderJob job(f_.session, f_.ports, panel_);
  FirmwareLoader loader;
  loader.Attach(f_);
  f_.link.At(100, [&] { job.PressNext(); });
  // A loader offer before the power cycle must not be answered.
  f_.link.Deliver("1\r\n2\r\n", 500);
  f_.link.Deliver("1\r\n2\r\n", 4500);

  EXPECT_EQ(job.UploadFirmware(firmware_), BootLoaderOutcome::Done);
  EXPECT_EQ(f_.prompt.shown, std::vector<std::string>{kOk});
  EXPECT_GE(loader.lSentAtMs, 4500);
  EXPECT_EQ(f_.port.opened.size(), 2u);
}

TEST_F(BootLoaderJobTest, TheReturnedAdapterIsOpenedAgainForAWhileBeforeTheJobGivesUp) {
  struct Case {
    const char* name;
    int refusals;  // attempts refused after the adapter came back
    BootLoaderOutcome outcome;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"opens on the third try", 2, BootLoaderOutcome::Done, {kOk}},
      {"never opens", 1000, BootLoaderOutcome::PortFailed, {"error: Не удалось открыть USB порт.\nPermission denied"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceFixture f;
    RecordingPanel panel;
    f.ports.usb = true;
    f.ports.offFromMs = 2000;
    f.ports.onAgainMs = 4000;
    BootLoaderJob job(f.session, f.ports, panel);
    FirmwareLoader loader;
    loader.Attach(f);
    f.link.At(100, [&job] { job.PressNext(); });
    // Set just before the adapter returns at 4000, so only the reopen attempts are refused.
    f.link.At(3990, [&f, &c] { f.port.refuseNextOpens = c.refusals; });
    f.link.Deliver("1\r\n2\r\n", 4900);

    EXPECT_EQ(job.UploadFirmware(firmware_), c.outcome);
    EXPECT_EQ(f.prompt.shown, c.shown);
    EXPECT_FALSE(f.port.IsOpen());
    // The first open is before the power cycle; then one attempt every 100 ms for up to 1.5 s.
    const std::vector<long long>& at = f.port.attemptsAtMs;
    // With 2 refusals there are 4 attempts: the one before the cycle plus three after. Never
    // opening gives 17: 1 plus 16 attempts, 100 ms apart, spanning 15 * 100 = 1500 ms.
    ASSERT_EQ(at.size(), c.outcome == BootLoaderOutcome::Done ? 4u : 17u);
    for (std::size_t i = 2; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], BootLoaderJob::kReopenRetryMs);
    EXPECT_LE(at.back() - at[1], BootLoaderJob::kReopenLimitMs);
  }
}

TEST_F(BootLoaderJobTest, ALineLostAfterThePowerCycleEndsTheJobWithItsMessage) {
  f_.ports.usb = true;
  f_.ports.offFromMs = 2000;
  f_.ports.onAgainMs = 4000;
  BootLoaderJob job(f_.session, f_.ports, panel_);
  f_.link.At(100, [&] { job.PressNext(); });
  f_.link.Deliver("2\r\nLaunching program...", 4500);
  // The job must give NoAnswer with the loss message within 100 ms of the loss at 6000.
  f_.link.LoseLine(6000, "/dev/ttyUSB7: устройство отключено от компьютера.");
  EXPECT_EQ(job.FullReset(), BootLoaderOutcome::NoAnswer);
  EXPECT_EQ(f_.prompt.shown, std::vector<std::string>{"error: Связь с устройством потеряна\n/dev/ttyUSB7: устройство "
                                                      "отключено от компьютера."});
  EXPECT_LT(f_.link.ElapsedMs(), 6100);
}

TEST_F(BootLoaderJobTest, UsbJobsCanBeCancelledWhileTheAdapterIsAwaited) {
  // The cancel at 20000 must end both waits. Nothing is written to the link, and the adapter
  // checks stay within 20000 / kAdapterPollMs + 2.
  for (long long offFrom : {-1LL, 1000LL}) {  // never switched off; switched off and never on again
    SCOPED_TRACE(offFrom);
    DeviceFixture f;
    RecordingPanel panel;
    f.ports.usb = true;
    f.ports.offFromMs = offFrom;
    BootLoaderJob job(f.session, f.ports, panel);
    f.link.At(100, [&job] { job.PressNext(); });
    f.link.Deliver("2\r\nLaunching program...", 500);
    f.link.At(20000, [&job] { job.PressCancel(); });
    EXPECT_EQ(job.FullReset(), BootLoaderOutcome::Cancelled);
    EXPECT_EQ(f.prompt.shown, std::vector<std::string>{"message: Операция отменена."});
    EXPECT_TRUE(f.link.writes.empty());
    EXPECT_GE(f.link.ElapsedMs(), 20000);
    // The adapter is looked at every so often, not continuously.
    EXPECT_LE(f.ports.usbQueries, 20000 / BootLoaderJob::kAdapterPollMs + 2);
  }
}

// The loader's side of a full reset; gaps[i] is the time before progress text i.
void PlayResetLoader(DeviceFixture& f, std::vector<int> gaps) {
  f.link.Deliver("Launching program...\r\n", 1000);
  f.link.Deliver("Press R in 3s for repairs menu\r\n", 3000);
  f.link.onWrite = [&f, gaps](const std::string& bytes) {
    if (bytes == "R") f.link.Deliver("R\r\nEnter RESET for full reset, REPAIR for file system repair\r\n", 100);
    if (bytes != "RESET\r") return;
    const char* texts[] = {"Clearing timetables...", "Clearing menus...", "Clearing mailboxes...",
                           "Deleting user files...", "All settings have been cleared."};
    int at = 0;
    for (std::size_t i = 0; i < gaps.size(); ++i) {
      at += gaps[i];
      f.link.Deliver(std::string(texts[i]) + "\r\n", at);
    }
  };
}

TEST_F(BootLoaderJobTest, FullResetFollowsTheLoaderWithinEachStepsLimit) {
  struct Case {
    const char* name;
    std::vector<int> gaps;
    BootLoaderOutcome outcome;
    std::vector<int> progress;
  };
  // Each text moves progress through 0, 20, 35, 65, 85 and 100. A 50 s wait before deleting files
  // is tolerated, but the same wait before clearing mailboxes gives NoAnswer, so each step has its
  // own limit.
  const std::vector<Case> cases = {
      {"quick device", {500, 500, 500, 500, 500}, BootLoaderOutcome::Done, {0, 20, 35, 65, 85, 100}},
      {"50 s before deleting files", {500, 500, 500, 50000, 500}, BootLoaderOutcome::Done, {0, 20, 35, 65, 85, 100}},
      {"50 s before clearing mailboxes", {500, 500, 50000, 500, 500}, BootLoaderOutcome::NoAnswer, {0, 20, 35}},
      {"stops after menus", {500, 500}, BootLoaderOutcome::NoAnswer, {0, 20, 35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceFixture f;
    RecordingPanel panel;
    BootLoaderJob job(f.session, f.ports, panel);
    f.link.At(100, [&job] { job.PressNext(); });
    PlayResetLoader(f, c.gaps);
    EXPECT_EQ(job.FullReset(), c.outcome);
    EXPECT_EQ(panel.progress, c.progress);
    // Cancel is disabled once "RESET\r" has been sent.
    EXPECT_FALSE(panel.cancelEnabled);
    EXPECT_EQ(f.link.writes, (std::vector<std::string>{"R", "RESET\r"}));
    EXPECT_EQ(f.prompt.shown, std::vector<std::string>{
                                  c.outcome == BootLoaderOutcome::Done ? "message: Настройки сброшены." : kNoAnswer});
    ASSERT_GE(panel.instructions.size(), 3u);
    EXPECT_EQ(panel.instructions[1], "Идет запуск устройства...");
    EXPECT_EQ(panel.instructions[2], "Идет сброс настроек...");
  }
}

TEST_F(BootLoaderJobTest, FullResetCanBeCancelledUntilResetIsSent) {
  BootLoaderJob job(f_.session, f_.ports, panel_);
  f_.link.At(100, [&] { job.PressNext(); });
  f_.link.Deliver("Launching program...\r\n", 1000);
  // Before "RESET\r" a cancel still works: nothing has been written and Cancel stays enabled.
  f_.link.At(30000, [&] { job.PressCancel(); });  // the repairs-menu offer never comes
  EXPECT_EQ(job.FullReset(), BootLoaderOutcome::Cancelled);
  EXPECT_EQ(f_.prompt.shown, std::vector<std::string>{"message: Операция отменена."});
  EXPECT_TRUE(f_.link.writes.empty());
  EXPECT_TRUE(panel_.cancelEnabled);
}

}  // namespace
}  // namespace quillon::test
