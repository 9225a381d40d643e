#pragma once
// The special dial combinations a digit string may carry besides digits, and the pure operations the
// combination editor is built on: matching a pattern, splitting a dial string into tokens, and the
// parameter range a pattern asks for.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schema/field_def.h"

namespace quillon::schema {

struct CombinationDef {
  std::string_view key;
  std::string_view pattern;  // each "X" is one digit of the parameter; the X's always end the pattern
  std::string_view group;    // "0" .. "4"
  std::string_view caption;
  CombinationGroup switchBit;
};

inline constexpr std::array<CombinationDef, 18> kCombinations{{
    {"ENTRY_STAR", "**", "0", "Вставить *", kStarPound},
    {"ENTRY_POUND", "*1", "0", "Вставить #", kStarPound},
    {"ENTRY_FLASH", "*6", "1", "Флэш", kDialControl},
    {"ENTRY_PAUSE1S", "*7", "1", "Пауза 1с", kDialControl},
    {"ENTRY_WDIALTONE", "*8XX", "1", "Ждать сигнала готовности XX секунд", kDialControl},
    {"ENTRY_PAUSE", "*90XX", "1", "Пауза XX секунд", kDialControl},
    {"ENTRY_WANSWER", "*91XX", "1", "Ждать ответа абонента XX секунд", kDialControl},
    {"ENTRY_WRINGBACK", "*92XX", "1", "Ждать ответа абонента или сигнала КПВ XX секунд", kDialControl},
    {"ENTRY_NEWCALL", "*93", "1", "Новый звонок", kDialControl},
    {"ENTRY_TOMENU", "*94XX", "1", "Перейти к меню XX", kDialControl},
    {"ENTRY_PLAYMSG", "*95XXX", "1", "Проиграть сообщение XXX из таблицы", kDialControl},
    {"ENTRY_PUTNUMBER", "*0", "2", "Вставить номер ", kPutNumber},
    {"ENTRY_PUTLASTXFER", "*40", "3", "Вставить последний номер, на который был произведен перевод звонка", kPutLast},
    {"ENTRY_PUTLASTMB", "*41", "3", "Вставить последний номер почтового ящика, к которому был доступ", kPutLast},
    {"ENTRY_PUTLASTCMDEXT", "*42", "3", "Вставить последний номер внутреннего абонента, полученный от УАТС", kPutLast},
    {"ENTRY_SKIPDIGITS", "*50X", "4", "Пропустить X цифр, X=1..9", kDigitPrefixes},
    {"ENTRY_EXTDIGITS", "*51X", "4", "Следующие X цифр - цифры номера внутреннего абонента, X=1..9", kDigitPrefixes},
    {"ENTRY_CALLERDIIGITS", "*52X", "4", "Следующие X цифр - цифры номера вызывающего абонента, X=1..9",
     kDigitPrefixes},
}};

// A combination as the editor sees it: its pattern and caption, in the set's list order.
struct Combination {
  std::string pattern;
  std::string caption;
};

// The combinations a set with these group switches holds, in list order.
std::vector<Combination> CombinationsOf(unsigned groups);

struct PatternMatch {
  std::string matched;    // the first pattern-length characters of the text
  std::string parameter;  // the digits at the X positions; empty for a pattern without X
};

// Matches pattern at the start of text; nothing when it does not match.
std::optional<PatternMatch> MatchPattern(std::string_view pattern, std::string_view text);

// One row of the token view: a digit run (empty combination, digits in text) or a combination (its
// matched text, and its caption with the first run of X's replaced by the parameter).
struct DialToken {
  std::string combination;
  std::string text;
  bool operator==(const DialToken&) const = default;
};

// Splits a dial string into token rows. Characters that start neither a digit run nor a known
// combination are dropped.
std::vector<DialToken> ParseDialString(std::string_view text, const std::vector<Combination>& combinations);

// The text a token row stands for: its combination, or its digits when it has none.
std::string TokenText(const DialToken& token);

// Where a token row starts in its dial string: the summed text length of the rows above it.
std::size_t RowStart(const std::vector<DialToken>& tokens, std::size_t row);

// The dial string the rows stand for without one of them (what deleting a row in the token view leaves).
std::string TextWithoutRow(const std::vector<DialToken>& tokens, std::size_t row);

// Number of X's of a pattern (the parameter's width).
int ParameterWidth(std::string_view pattern);

struct ParameterRange {
  long long min = 0;
  long long max = -1;  // may be below min (an empty range) when the configuration has nothing to offer
};

// The range a pattern's parameter is asked in; nothing when the pattern takes no parameter.
// lastMenuLimit is MenuCount, messageLimit the configuration's third limit.
std::optional<ParameterRange> ParameterRangeOf(std::string_view pattern, int menuCount, int messageLimit);

// The piece a combination with this parameter adds to a dial string: the pattern without its X's,
// then the number zero-padded to the parameter's width ("*8XX", 5 -> "*805").
std::string CombinationPiece(std::string_view pattern, long long parameter);

}  // namespace quillon::schema
