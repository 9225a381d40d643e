// The simulator's pieces on their own: command splitting, the store, the CRCs.
#include <gtest/gtest.h>

#include "command_parser.h"
#include "object_store.h"
#include "ymodem.h"

namespace quillon::sim {
namespace {

// Feeds the input one character at a time, as bytes arrive from the line, and keeps each command
// the parser reports complete; any unfinished tail stays in the parser and is dropped with it.
std::vector<Command> FeedAll(std::string_view input) {
  CommandParser parser;
  std::vector<Command> commands;
  for (char c : input) {
    if (auto command = parser.Feed(c)) commands.push_back(*command);
  }
  return commands;
}

TEST(CommandParser, CommandsEndAtTheBlankAfterTheirLastArgument) {
  struct Case {
    const char* input;
    std::vector<std::vector<std::string>> expected;  // word, then arguments
  };
  // Each case uses a fresh parser. The cases show several rules: the word is lowercased; quoted
  // text keeps its blanks and # as one argument; a carriage return also ends a command; a bare CR
  // LF gives one command with an empty word; and a seto line, whose values end in a blank of their
  // own, needs a second blank to end.
  const Case cases[] = {
      {" geto 0 ", {{"geto", "0"}}},
      {" geto 0", {}},  // not complete: the blank after the argument is missing
      {" getp 701  del 701 ", {{"getp", "701"}, {"del", "701"}}},
      {" seto 0 5827 6938  ", {{"seto", "0", "5827", "6938"}}},
      {" seto 7  ", {{"seto", "7"}}},
      {" seto 500 'a  #b' 02  ", {{"seto", "500", "'a  #b'", "02"}}},
      {" seto 500 '' 02 ", {}},  // the line's own closing blank is still to come
      {" quit\r", {{"quit"}}},
      {"6\r quit\r", {{"6"}, {"quit"}}},
      {" GETO 1 ", {{"geto", "1"}}},
      {"\r\n", {{""}}},
  };
  for (const auto& c : cases) {
    auto commands = FeedAll(c.input);
    // Asserting the count first keeps the index into c.expected below in range.
    ASSERT_EQ(commands.size(), c.expected.size()) << c.input;
    for (std::size_t i = 0; i < commands.size(); ++i) {
      // The word and its arguments are rebuilt in the same shape as the expected vector, so one
      // comparison checks both.
      std::vector<std::string> got{commands[i].word};
      got.insert(got.end(), commands[i].args.begin(), commands[i].args.end());
      EXPECT_EQ(got, c.expected[i]) << c.input;
    }
  }
}

// Quotes stay in the argument and keep their blanks, a run of blanks counts as one separator, and
// a trailing blank adds no empty field. An unclosed quote gives no result at all, not a partial
// split.
TEST(DeviceLine, SplitsOnBlanksOutsideQuotes) {
  EXPECT_EQ(*SplitDeviceLine("12 'a b' 0930 "), (std::vector<std::string>{"12", "'a b'", "0930"}));
  EXPECT_EQ(*SplitDeviceLine("''  - "), (std::vector<std::string>{"''", "-"}));
  EXPECT_EQ(*SplitDeviceLine(""), std::vector<std::string>{});
  EXPECT_FALSE(SplitDeviceLine("12 'open").has_value());
}

// Each test gets a fresh store built from the default layouts, with a clock that never moves, so
// readings are the same in every run.
class StoreTest : public ::testing::Test {
 protected:
  // 5 March 2024 07:08:09 local time is the device's "now" in these tests.
  static std::time_t FixedNow() {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0. A tm_isdst of -1 lets mktime decide daylight
    // saving, so the result is that local time in any zone.
    tm.tm_mday = 5;
    tm.tm_mon = 2;
    tm.tm_year = 124;
    tm.tm_hour = 7;
    tm.tm_min = 8;
    tm.tm_sec = 9;
    tm.tm_isdst = -1;
    return mktime(&tm);
  }
  // The store asks this callable for the current time, and it gives the same value on every call.
  ObjectStore store_{DefaultLayouts(), [] { return FixedNow(); }};
};

TEST_F(StoreTest, HoldsEveryObjectOfTheDefaultDatabase) {
  std::vector<std::string> codes;
  for (const auto& object : store_.layouts()) codes.push_back(object.code);
  ASSERT_EQ(codes.size(), 71u);  // 69 leaf tables, device information, clock
  // These indices pin the order in which layouts() yields objects, with 90 and 91 as the last two.
  EXPECT_EQ(codes.front(), "0");
  EXPECT_EQ(codes[2], "301");
  EXPECT_EQ(codes[8], "500");
  EXPECT_EQ(codes[48], "600");
  EXPECT_EQ(codes[68], "7");
  EXPECT_EQ(codes[69], "90");
  EXPECT_EQ(codes[70], "91");
  EXPECT_EQ(store_.ConsolePassword(), "5827");
  // Object 7 reads as six empty file slots, one {} for each file field with no file.
  EXPECT_EQ(*store_.ReadObject("7"), "{} {} {} {} {} {}");
  // An object line is blank-separated fields: an empty quoted text, an empty file slot, then 02.
  EXPECT_EQ(store_.ReadObject("500")->substr(0, 9), "'' {} 02 ");
}

TEST_F(StoreTest, SetoChecksTheFieldCountOfTheLineWithoutFiles) {
  std::string menu = *store_.ReadObject("500");
  // substr(6) drops the leading "'' {} " (six characters), so this line has the new quoted title,
  // no file slot, and the stored remaining fields.
  std::string line = "'Меню #1' " + menu.substr(6);  // the stored line, file slot dropped
  struct Case {
    std::string code;
    std::string line;
    StoreResult expected;
  };
  // Object 7's fields are all files, so its line without files is empty and any value is one field
  // too many. Object 999 does not exist. Object 90 can be read (see below) but is refused as a
  // write with kStoreBadObject. An open quote is a bad value, not a bad object.
  const Case cases[] = {
      {"500", line, kStoreOk},
      {"500", "'x' 02 ", kStoreBadValue},
      {"500", menu, kStoreBadValue},  // a read line carries the file slot: one field too many
      {"7", "", kStoreOk},
      {"7", "- ", kStoreBadValue},
      {"999", "1 ", kStoreBadObject},
      {"90", "1 2 '3' 4 5 6 ", kStoreBadObject},
      {"500", "'open 02 ", kStoreBadValue},
  };
  // Writes run in table order, so only the first one's value must survive; each later failing
  // write to 500 has to leave it unchanged.
  for (const auto& c : cases) EXPECT_EQ(store_.WriteObject(c.code, c.line), c.expected) << c.code << " " << c.line;
  // On reading, the file slot comes back in second place even though the written line left it out.
  EXPECT_TRUE(store_.ReadObject("500")->starts_with("'Меню #1' {} 02 "));
}

TEST_F(StoreTest, AddressesAFieldByObjectCodeAndRecordCode) {
  struct Case {
    const char* address;
    const char* object;
    const char* field;
    bool is_file;
  };
  // An address is an object code followed by a two-digit field code, so 50001 splits into object
  // 500 and field 01.
  const Case cases[] = {{"701", "7", "01", true},     {"706", "7", "06", true},     {"50001", "500", "01", true},
                        {"53901", "539", "01", true}, {"61910", "619", "10", true}, {"001", "0", "01", false},
                        {"301", "3", "01", false}};
  for (const auto& c : cases) {
    auto field = store_.FindField(c.address);
    // The 301 row is in the table only to show that an address naming a whole object finds no
    // field.
    if (std::string(c.object) == "3") {
      EXPECT_FALSE(field.has_value()) << c.address;  // "301" is an object, not a field
      continue;
    }
    ASSERT_TRUE(field.has_value()) << c.address;
    EXPECT_EQ(field->object->code, c.object);
    EXPECT_EQ(field->field().code, c.field);
    EXPECT_EQ(field->field().is_file, c.is_file);
  }
  // 707 names a field past those of object 7, and a bare object code with no field part finds
  // nothing.
  EXPECT_FALSE(store_.FindField("707").has_value());
  EXPECT_FALSE(store_.FindField("7").has_value());
}

TEST_F(StoreTest, FileFieldsReadAsNameAndSizeInBraces) {
  auto field = *store_.FindField("60010");
  EXPECT_EQ(*store_.ReadField(field), "{}");
  store_.SetFile(field, StoredFile{"greet.ktm", std::string(1234, 'x')});
  EXPECT_EQ(*store_.ReadField(field), "{10:greet.ktm:1234}");
  EXPECT_NE(store_.ReadObject("600")->find(" {10:greet.ktm:1234} "), std::string::npos);
  // The last field of object 90 is the free byte count, and it drops by exactly the 1234 bytes
  // stored.
  EXPECT_EQ(store_.identity().capacity_bytes - 1234,
            std::stoull(store_.ReadObject("90")->substr(store_.ReadObject("90")->rfind(' ') + 1)));
  EXPECT_TRUE(store_.RemoveFile(field));
  // RemoveFile reports whether there was a file to remove, so a second removal of the same field
  // returns false.
  EXPECT_FALSE(store_.RemoveFile(field));
}

TEST_F(StoreTest, TheClockRunsFromASettableOffset) {
  // Reads as day, month and two-digit year together, then hours and minutes, then seconds.
  EXPECT_EQ(*store_.ReadObject("91"), "050324 0708 09");
  // A written time is kept as an offset from now. Since now never moves here, reading back gives
  // exactly what was written.
  EXPECT_EQ(store_.WriteObject("91", "311299 2359 58 "), kStoreOk);
  EXPECT_EQ(*store_.ReadObject("91"), "311299 2359 58");
  EXPECT_EQ(store_.WriteObject("91", "290224 1200 5 "), kStoreOk);  // seconds without a leading zero
  EXPECT_EQ(*store_.ReadObject("91"), "290224 1200 05");
  // The bad values are a day past the end of its month, hour 24, second 60, a short date field and
  // non-digits; each must give kStoreBadValue.
  for (const char* bad : {"300224 1200 00 ", "010124 2400 00 ", "010124 1200 60 ", "0101 1200 00 ", "x 1 2 "}) {
    EXPECT_EQ(store_.WriteObject("91", bad), kStoreBadValue) << bad;
  }
}

TEST_F(StoreTest, AFullResetRestoresDefaultsAndDropsFiles) {
  // Both the password and a file are changed first, so the test proves the reset undoes each of
  // them.
  store_.SetConsolePassword("1111");
  store_.SetFile(*store_.FindField("701"), StoredFile{"a.ktm", "x"});
  store_.ResetToDefaults();
  EXPECT_EQ(store_.ConsolePassword(), "5827");
  EXPECT_TRUE(store_.files().empty());
}

TEST(Crc, MatchesTheStandardCheckValues) {
  EXPECT_EQ(Crc16Xmodem("123456789"), 0x31C3);
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
}

TEST(Crc, ABlockCarriesNumberComplementPaddingAndCrcHighByteFirst) {
  std::string block = BuildBlock(0xFF, "abc", true);
  // 1029 bytes is STX, the block number, its complement, 1024 data bytes and a two-byte CRC; the
  // true flag asks for a 1024-byte block.
  ASSERT_EQ(block.size(), 1029u);
  EXPECT_EQ(block[0], '\x02');
  EXPECT_EQ(block[1], '\xFF');
  // The complement is 255 minus the number, so number 0xFF pairs with 0x00.
  EXPECT_EQ(block[2], '\x00');
  // Short data is padded with zero bytes up to 1024, and the CRC covers the padded data.
  std::string data = std::string("abc") + std::string(1021, '\0');
  EXPECT_EQ(block.substr(3, 1024), data);
  std::uint16_t crc = Crc16Xmodem(data);
  EXPECT_EQ(static_cast<std::uint8_t>(block[1027]), crc >> 8);
  EXPECT_EQ(static_cast<std::uint8_t>(block[1028]), crc & 0xFF);
  // Header data is the name, a NUL, the size in decimal, then a NUL. The two literals join into
  // one, and the explicit length 11 (6 plus 5) keeps the embedded NULs.
  EXPECT_EQ(BuildHeaderData("v.ktm", 3000).substr(0, 11), std::string("v.ktm\0"
                                                                      "3000\0",
                                                                      11));
}

}  // namespace
}  // namespace quillon::sim
