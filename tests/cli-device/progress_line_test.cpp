// The progress line's text and when it is drawn, on a simulated clock.
#include "app/cli/progress_line.h"

#include <gtest/gtest.h>

#include "app/cli/json_text.h"

namespace quillon::cli {
namespace {

using namespace std::chrono_literals;
using Clock = ProgressLine::Clock;

// SetEntry is zero-based, so index 2 of 4 prints "3/4". The 20-character bar shows entries done
// plus the file's fraction: 2/4 gives 10 marks, 2.25/4 gives 11 and 3/4 gives 15. 25% of 40960
// bytes is 10 KB in 2 s, which is 5 KB/s, leaving 30 KB and "0:06".
TEST(ProgressLine, ShowsEntryFileBytesRateAndTimeLeft) {
  std::string written;
  ProgressLine line(
      ProgressLine::Mode::Live, [&](const std::string& bytes) { written += bytes; }, 200);
  const Clock::time_point start{};
  line.SetEntry(2, 4, "Голосовое меню 3");
  line.SetStatus("Файл: menu3.ktm: 40960 байт", start);
  EXPECT_EQ(line.Render(start), "[##########..........] 3/4 Голосовое меню 3 | menu3.ktm 0 Б из 40,0 КБ");
  line.SetStatus("Файл: menu3.ktm: 25%", start + 2s);
  EXPECT_EQ(line.Render(start + 2s),
            "[###########.........] 3/4 Голосовое меню 3 | menu3.ktm 10,0 КБ из 40,0 КБ, 5,0 КБ/с, осталось 0:06");
  line.SetStatus("Файл: menu3.ktm: загрузка завершена", start + 8s);
  EXPECT_EQ(line.Render(start + 8s),
            "[###############.....] 3/4 Голосовое меню 3 | menu3.ktm 40,0 КБ из 40,0 КБ, 5,0 КБ/с");
  // Drawing starts with "\r" so the line overwrites itself, and ends with an erase-to-end-of-line.
  EXPECT_EQ(written.rfind("\r[", 0), 0u);
  EXPECT_NE(written.find("\x1b[K"), std::string::npos);
}

// On a live line, a message first clears the line, prints itself with a newline, then redraws the
// progress line below it. Finish leaves only a cleared line.
TEST(ProgressLine, AMessageGoesAboveTheLineWhichIsDrawnAgain) {
  std::string written;
  ProgressLine line(ProgressLine::Mode::Live, [&](const std::string& bytes) { written += bytes; });
  line.SetEntry(0, 2, "Системные параметры");
  written.clear();
  line.PrintLine("Ошибка");
  EXPECT_EQ(written, "\r\x1b[KОшибка\n\r[....................] 1/2 Системные параметры\x1b[K");
  written.clear();
  line.Finish();
  EXPECT_EQ(written, "\r\x1b[K");
}

// In Lines mode only Note and PrintLine produce output, one line each. In Quiet mode only
// PrintLine does. Status and percent changes draw nothing in either.
TEST(ProgressLine, NotesAreLinesOnlyInALogAndNothingIsDrawnThere) {
  for (const ProgressLine::Mode mode : {ProgressLine::Mode::Lines, ProgressLine::Mode::Quiet}) {
    std::string written;
    ProgressLine line(mode, [&](const std::string& bytes) { written += bytes; });
    line.SetEntry(0, 1, "Таблица");
    line.SetStatus("Файл: a.ktm: 100 байт");
    line.SetFilePercent(50);
    line.Note("[1/1] Таблица");
    line.PrintLine("Сообщение");
    line.Finish();
    EXPECT_EQ(written, mode == ProgressLine::Mode::Lines ? "[1/1] Таблица\nСообщение\n" : "Сообщение\n");
  }
}

// At width 30 the text is cut after 29 characters: 22 for the bar, 5 for " 1/1 " and 2 letters.
// Each Cyrillic letter counts as one character even though it takes two UTF-8 bytes.
TEST(ProgressLine, ALongLineIsCutToTheTerminalWidthByCharacters) {
  std::string written;
  ProgressLine line(
      ProgressLine::Mode::Live, [&](const std::string& bytes) { written += bytes; }, 30);
  line.SetEntry(0, 1, "Очень длинное название таблицы");
  EXPECT_EQ(written, "\r[....................] 1/1 Оч\x1b[K");
}

// Quote, backslash, newline and control characters are escaped, and non-ASCII text passes through
// unchanged. JsonObject keeps the order of its fields. JsonArray joins texts that are already JSON
// without quoting them.
TEST(JsonText, EscapesWhatJsonNeeds) {
  EXPECT_EQ(JsonQuote("a\"b\\c\nd\x01 Ж"), "\"a\\\"b\\\\c\\nd\\u0001 Ж\"");
  EXPECT_EQ(JsonObject().Add("n", 5).Add("s", "x").Add("b", true).AddNull("z").Text(),
            "{\"n\":5,\"s\":\"x\",\"b\":true,\"z\":null}");
  EXPECT_EQ(JsonArray({"1", "{}"}), "[1,{}]");
}

}  // namespace
}  // namespace quillon::cli
