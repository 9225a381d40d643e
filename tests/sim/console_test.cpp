// The console as the program meets it: login variants and the reply of every command.
#include <gtest/gtest.h>

#include "sim_process.h"

namespace quillon::sim::testing {
namespace {

// True when text ends with tail. A tail longer than text gives false before compare could be given
// an out-of-range start.
bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Each row starts a fresh simulator with its own arguments. With no arguments 5827 logs in, and
// --password replaces it. --busy answers a good password with BUSY and asks again, while mubo
// opens the service menu even when busy.
TEST(Login, AnswersEachPasswordAsTheProgramExpects) {
  struct Case {
    std::vector<std::string> args;
    std::string password;
    std::string expected;  // what the reply must contain
  };
  const Case cases[] = {
      {{}, "5827", "#"},
      {{}, "1234", "ERROR\r\nPassword: "},
      {{"--password", "77"}, "77", "#"},
      {{"--password", "77"}, "5827", "ERROR"},
      {{"--busy"}, "5827", "BUSY\r\nPassword: "},
      {{}, "mubo", "Your choice: "},
      {{"--busy"}, "mubo", "Your choice: "},  // the service menu stays open to a busy device
  };
  for (const auto& c : cases) {
    SimProcess sim(c.args);
    sim.Send("\r");
    ASSERT_TRUE(sim.ReadUntil("Password: ", 2000ms));
    sim.Send(c.password + "\r");
    std::string partial;
    EXPECT_TRUE(sim.ReadUntil(c.expected, 2000ms, &partial)) << c.password << " got: " << partial;
    std::string rest = sim.ReadFor(100ms);
    // A login that reached "#" must have nothing after the prompt within 100 ms.
    if (c.expected == "#") {
      EXPECT_EQ(rest, "");
    }
  }
}

TEST(Login, TheProgramsOpeningBytesEndAtThePasswordPromptInEveryState) {
  // Logged out, logged in, in the service menu, streaming: "6\r quit\r" always ends at "Password: ".
  for (const char* before : {"", "5827\r", "mubo\r", "mubo\r1\r"}) {
    SimProcess sim;
    sim.Send(before);
    // Lets the simulator act on the first bytes before the opening sequence follows.
    sim.ReadFor(150ms);
    sim.Send("6\r quit\r");
    std::string text = sim.ReadFor(400ms);
    EXPECT_TRUE(EndsWith(text, "Password: ")) << before << ": " << text;
    EXPECT_EQ(sim.Control("state"), "OK logged-out");
    sim.Send("5827\r");
    // Logging in again shows the state really went back to the password prompt.
    EXPECT_TRUE(sim.ReadUntil("#", 1000ms)) << before;
  }
}

TEST(Console, EveryCommandAnswersWithPayloadStatusAndPrompt) {
  SimProcess sim;
  sim.Login();
  struct Case {
    const char* command;
    const char* reply;
  };
  const Case cases[] = {
      {" geto 0 ", "5827 6938 7049 *731*2 0 0 80 200 12 12 0 0 2000 500 *0*5*2 *6 *0*5*2 *6 - - - - - - - - - OK\r\n#"},
      {" geto 1 ", "- - - - - - - - - - - - - - - - - - - - OK\r\n#"},
      {" geto 7 ", "{} {} {} {} {} {} OK\r\n#"},
      {" geto 999 ", "ERR 2\r\n#"},
      {" seto 1 100-199 - - - - - - - - - - - - - - - - - - -  ", "OK\r\n#"},
      {" geto 1 ", "100-199 - - - - - - - - - - - - - - - - - - - OK\r\n#"},
      {" seto 1 100-199  ", "ERR 3\r\n#"},
      {" seto 99 1  ", "ERR 2\r\n#"},
      {" seto 7  ", "OK\r\n#"},
      {" getp 001 ", "5827 OK\r\n#"},
      {" getp 701 ", "{} OK\r\n#"},
      {" getp 7 ", "ERR 2\r\n#"},
      {" del 701 ", "ERR 16\r\n#"},
      {" del 001 ", "ERR 2\r\n#"},
      {" dl 701 ", "-\r\n#"},
      {" dl 001 ", "ERR 2\r\n#"},
      {" ul 888 ", "ERR 2\r\n#"},
      {" ul 001 ", "ERR 2\r\n#"},
      {" frob ", "ERR 4\r\n#"},
      {" geto 90 ", "72 2400117 '2.14.03' 58 0 8388608 OK\r\n#"},
  };
  for (const auto& c : cases) EXPECT_EQ(sim.Command(c.command), c.reply) << c.command;
  sim.Send(" quit\r");
  // quit answers OK and returns to the password prompt; the session is not closed.
  EXPECT_EQ(sim.ReadFor(200ms), "OK\r\nPassword: ");
}

// Field 503's reply opens with an empty quoted text and {}. The remaining fields are written back
// unchanged behind a text holding two blanks and a hash.
TEST(Console, AQuotedTextKeepsBlanksAndHashThroughAWriteAndARead) {
  SimProcess sim;
  sim.Login();
  std::string line = sim.Command(" geto 503 ");
  ASSERT_TRUE(EndsWith(line, " OK\r\n#"));
  // Six characters come off each end: "'' {} " at the front and " OK\r\n#" at the back.
  std::string fields = line.substr(6, line.size() - 6 - 6);  // without "'' {} " and " OK\r\n#"
  EXPECT_EQ(sim.Command(" seto 503 'Menu  # 3' " + fields + "  "), "OK\r\n#");
  sim.Send(" geto 503 ");
  // The reply's first "#" is inside the quoted text; the prompt is the one after the status.
  EXPECT_EQ(sim.ReadUntil("OK\r\n#", 1000ms), "'Menu  # 3' {} " + fields + " OK\r\n#");
}

// Set to 9 seconds, the clock may read 09 or 10 by the time it is asked, so both are accepted. Day
// 32 is refused with ERR 3.
TEST(Console, TheClockFollowsRealTimeFromTheOffsetSet) {
  SimProcess sim;
  sim.Login();
  EXPECT_EQ(sim.Command(" seto 91 050324 0708 9  "), "OK\r\n#");
  std::string reply = sim.Command(" geto 91 ");
  EXPECT_TRUE(reply == "050324 0708 09 OK\r\n#" || reply == "050324 0708 10 OK\r\n#") << reply;
  EXPECT_EQ(sim.Command(" seto 91 320324 0708 09  "), "ERR 3\r\n#");
}

// The store starts from the settings file. Password[1] and DTMFLenMs replace the defaults, so
// login needs 4321 and the seventh field of geto 0 reads 90 instead of 80.
TEST(Console, ASettingsFileSeedsTheStore) {
  TempDir dir;
  std::string path = dir.File("a.qcf");
  {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("[DEVICEINFO]\r\nConfigID=58\r\n[SYSPARAM]\r\nisVisible=1\r\nPassword[1]=4321\r\nDTMFLenMs=90\r\n",
               file);
    std::fclose(file);
  }
  SimProcess sim({"--store", path});
  sim.Login("4321");
  EXPECT_EQ(sim.Command(" geto 0 ").substr(0, 30), "4321 6938 7049 *731*2 0 0 90 2");
}

// DTMFLenMs=5000 stops the start: the simulator exits with a nonzero status and names the key.
// 2>&1 brings its error output into the pipe.
TEST(Console, ABrokenSettingsFileStopsTheStartWithAMessage) {
  TempDir dir;
  std::string path = dir.File("bad.qcf");
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs("[DEVICEINFO]\r\nConfigID=58\r\n[SYSPARAM]\r\nDTMFLenMs=5000\r\n", file);
  std::fclose(file);
  std::string command = SimulatorPath() + " --store " + path + " 2>&1";
  FILE* out = popen(command.c_str(), "r");
  char buffer[512] = {};
  std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
  int status = pclose(out);
  EXPECT_NE(status, 0);
  EXPECT_NE(std::string(buffer, n).find("DTMFLenMs"), std::string::npos) << buffer;
}

}  // namespace
}  // namespace quillon::sim::testing
