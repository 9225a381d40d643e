/*
 * Tests KT_SPEC, the set of special dial combinations, which is built from five switches. Each
 * switch appends a fixed group of KT_RECORD_SPEC entries, each with a key, a pattern, a group
 * number and a caption, and the groups always come in switch order. MatchSpecPattern matches a
 * pattern at the start of a text, where each X must be a digit, and returns the digits taken by
 * the X's. SplitDialString uses both to cut a dial string into digit runs and recognised
 * combinations, with the captions filled in.
 */
#include "model/kt_spec.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quillon {
namespace {

// Collects the entry keys in order so whole groups can be compared at once.
std::vector<std::string> Keys(const KT_SPEC& spec) {
  std::vector<std::string> keys;
  for (const KT_RECORD_SPEC& entry : spec.Entries()) keys.push_back(entry.key);
  return keys;
}

TEST(KtSpec, EachSwitchAppendsItsGroupInOrder) {
  using KeyList = std::vector<std::string>;
  EXPECT_EQ(Keys(KT_SPEC(true, false, false, false, false)), (KeyList{"ENTRY_STAR", "ENTRY_POUND"}));
  EXPECT_EQ(Keys(KT_SPEC(false, true, false, false, false)),
            (KeyList{"ENTRY_FLASH", "ENTRY_PAUSE1S", "ENTRY_WDIALTONE", "ENTRY_PAUSE", "ENTRY_WANSWER",
                     "ENTRY_WRINGBACK", "ENTRY_NEWCALL", "ENTRY_TOMENU", "ENTRY_PLAYMSG"}));
  EXPECT_EQ(Keys(KT_SPEC(false, false, true, false, false)), (KeyList{"ENTRY_PUTNUMBER"}));
  EXPECT_EQ(Keys(KT_SPEC(false, false, false, true, false)),
            (KeyList{"ENTRY_PUTLASTXFER", "ENTRY_PUTLASTMB", "ENTRY_PUTLASTCMDEXT"}));
  EXPECT_EQ(Keys(KT_SPEC(false, false, false, false, true)),
            (KeyList{"ENTRY_SKIPDIGITS", "ENTRY_EXTDIGITS", "ENTRY_CALLERDIIGITS"}));
  // The set of a dial argument: star/pound, dial control and put last, in group order.
  const KT_SPEC dial(true, true, false, true, false);
  // Groups of 2, 9 and 3 entries give 14, and index 11 is the first put-last entry, right after
  // the 2 + 9 before it.
  EXPECT_EQ(dial.Count(), 14u);
  EXPECT_EQ(dial.At(0).key, "ENTRY_STAR");
  EXPECT_EQ(dial.At(11).key, "ENTRY_PUTLASTXFER");
}

TEST(KtSpec, EntriesCarryPatternGroupAndCaption) {
  const KT_SPEC all(true, true, true, true, true);
  // With all switches on: 2 + 9 + 1 + 3 + 3 = 18 entries.
  ASSERT_EQ(all.Count(), 18u);
  struct Case {
    std::string key, pattern, group, caption;
  };
  const Case cases[] = {
      {"ENTRY_STAR", "**", "0", "Вставить *"},
      {"ENTRY_POUND", "*1", "0", "Вставить #"},
      {"ENTRY_WDIALTONE", "*8XX", "1", "Ждать сигнала готовности XX секунд"},
      {"ENTRY_PLAYMSG", "*95XXX", "1", "Проиграть сообщение XXX из таблицы"},
      {"ENTRY_PUTNUMBER", "*0", "2", "Вставить номер "},  // the trailing blank belongs to the caption
      {"ENTRY_PUTLASTCMDEXT", "*42", "3", "Вставить последний номер внутреннего абонента, полученный от УАТС"},
      {"ENTRY_CALLERDIIGITS", "*52X", "4", "Следующие X цифр - цифры номера вызывающего абонента, X=1..9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const KT_RECORD_SPEC* entry = all.FindKey(c.key);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->pattern, c.pattern);
    EXPECT_EQ(entry->group, c.group);
    EXPECT_EQ(entry->description, c.caption);
  }
  // Index 2 is the first dial-control entry, because star and pound take indices 0 and 1.
  EXPECT_EQ(all.CaptionAt(2), "Флэш");
  // FindKey ignores letter case and returns null for an unknown key.
  EXPECT_NE(all.FindKey("entry_flash"), nullptr);
  EXPECT_EQ(all.FindKey("ENTRY_NONE"), nullptr);
}

TEST(KtSpec, FlagTellsWhetherAnyGroupIsOn) {
  EXPECT_FALSE(KT_SPEC().HasSpecials());
  EXPECT_EQ(KT_SPEC().Count(), 0u);
  EXPECT_FALSE(KT_SPEC(false, false, false, false, false).HasSpecials());
  EXPECT_TRUE(KT_SPEC(false, false, true, false, false).HasSpecials());
}

TEST(KtSpec, PatternMatchesAtTheStartWithDigitsForItsXs) {
  struct Case {
    std::string pattern, text;
    std::optional<std::string> parameter;
  };
  // Text after the match is ignored ("*805tail" gives "05"); a pattern without X gives an empty
  // string, and text too short for the X's gives no match.
  const Case cases[] = {
      {"*50X", "*503", "3"},
      {"*50X", "*50a", std::nullopt},
      {"*8XX", "*805tail", "05"},
      {"*6", "*6", ""},
      {"*95XXX", "*9512", std::nullopt},
      {"**", "*1", std::nullopt},
      {"*8XX", "*8", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern + " on " + c.text);
    EXPECT_EQ(MatchSpecPattern(c.pattern, c.text), c.parameter);
  }
}

TEST(KtSpec, DialStringSplitsIntoDigitRunsAndCombinations) {
  using Tokens = std::vector<DialToken>;
  const KT_SPEC dialControl(false, true, false, false, false);
  // "*805" matches "*8XX" and its caption gets "05" in place of the X's; the trailing "3" becomes
  // its own digit run.
  EXPECT_EQ(SplitDialString(dialControl, "12*8053"),
            (Tokens{{"", "12"}, {"*805", "Ждать сигнала готовности 05 секунд"}, {"", "3"}}));
  // "*9" matches no entry, so the star is dropped and "9" becomes a separate run rather than
  // joining "12".
  EXPECT_EQ(SplitDialString(dialControl, "12*9"), (Tokens{{"", "12"}, {"", "9"}}));
  // "*95XXX" needs three digits after "*95" and "*9512" has only two, so nothing matches and the
  // digits form one run.
  EXPECT_EQ(SplitDialString(dialControl, "*9512"), (Tokens{{"", "9512"}}));
  EXPECT_EQ(SplitDialString(dialControl, "*95123*6"),
            (Tokens{{"*95123", "Проиграть сообщение 123 из таблицы"}, {"*6", "Флэш"}}));
  EXPECT_EQ(SplitDialString(KT_SPEC(false, false, false, false, true), "*503"),
            (Tokens{{"*503", "Пропустить 3 цифр, X=1..9"}}));
  // Matching moves left to right: "**" takes the first two stars, and the remaining "*1" is the
  // pound entry.
  EXPECT_EQ(SplitDialString(KT_SPEC(true, false, false, false, false), "***1"),
            (Tokens{{"**", "Вставить *"}, {"*1", "Вставить #"}}));
  // Without combinations every "*" is dropped; so is anything that is neither digit nor "*".
  EXPECT_EQ(SplitDialString(KT_SPEC(), "1*2ж#3"), (Tokens{{"", "1"}, {"", "2"}, {"", "3"}}));
  // An empty dial string gives no tokens at all.
  EXPECT_TRUE(SplitDialString(dialControl, "").empty());
}

}  // namespace
}  // namespace quillon
