/*
 * Builds the set of star combinations a code accepts and cuts dial strings into tokens with it. A
 * KT_SPEC copies whole groups out of kAllEntries in group order, and that list order is also match
 * priority. SplitDialString walks the text once: it takes a digit run, else the first entry whose
 * pattern starts the rest, else it drops one character.
 */
#include "model/kt_spec.h"

#include <algorithm>
#include <utility>

#include "model/text.h"

namespace quillon {
namespace {

bool IsAsciiDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// Bytes of the character at the front of a non-empty text; a stray byte counts as one.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  // The lead byte sets the length: 0xF0 and up gives 4, 0xE0 gives 3, 0xC0 gives 2, and anything
  // lower, a continuation byte included, gives 1.
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // A sequence cut off by the end of the text, or one with a later byte that is not 10xxxxxx,
  // counts as one byte, so the caller always advances and no byte past the end is read.
  if (length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

struct SpecEntry {
  const char* group;
  const char* key;
  const char* pattern;
  const char* caption;
};

// Every combination the device knows, grouped; a set takes whole groups in this order.
constexpr SpecEntry kAllEntries[] = {
    {"0", "ENTRY_STAR", "**", "Вставить *"},
    {"0", "ENTRY_POUND", "*1", "Вставить #"},
    {"1", "ENTRY_FLASH", "*6", "Флэш"},
    {"1", "ENTRY_PAUSE1S", "*7", "Пауза 1с"},
    {"1", "ENTRY_WDIALTONE", "*8XX", "Ждать сигнала готовности XX секунд"},
    {"1", "ENTRY_PAUSE", "*90XX", "Пауза XX секунд"},
    {"1", "ENTRY_WANSWER", "*91XX", "Ждать ответа абонента XX секунд"},
    {"1", "ENTRY_WRINGBACK", "*92XX", "Ждать ответа абонента или сигнала КПВ XX секунд"},
    {"1", "ENTRY_NEWCALL", "*93", "Новый звонок"},
    {"1", "ENTRY_TOMENU", "*94XX", "Перейти к меню XX"},
    {"1", "ENTRY_PLAYMSG", "*95XXX", "Проиграть сообщение XXX из таблицы"},
    {"2", "ENTRY_PUTNUMBER", "*0", "Вставить номер "},
    {"3", "ENTRY_PUTLASTXFER", "*40", "Вставить последний номер, на который был произведен перевод звонка"},
    {"3", "ENTRY_PUTLASTMB", "*41", "Вставить последний номер почтового ящика, к которому был доступ"},
    {"3", "ENTRY_PUTLASTCMDEXT", "*42", "Вставить последний номер внутреннего абонента, полученный от УАТС"},
    {"4", "ENTRY_SKIPDIGITS", "*50X", "Пропустить X цифр, X=1..9"},
    {"4", "ENTRY_EXTDIGITS", "*51X", "Следующие X цифр - цифры номера внутреннего абонента, X=1..9"},
    {"4", "ENTRY_CALLERDIIGITS", "*52X", "Следующие X цифр - цифры номера вызывающего абонента, X=1..9"},
};

}  // namespace

KT_RECORD_SPEC::KT_RECORD_SPEC(std::string key_, std::string pattern_, std::string group_, std::string description_)
    : key(std::move(key_)),
      pattern(std::move(pattern_)),
      group(std::move(group_)),
      description(std::move(description_)) {}

KT_SPEC::KT_SPEC() = default;

// Switch i turns on group i, and each AddGroup appends. For example, dialControl and putLast alone
// give the nine group "1" entries followed by the three group "3" entries.
KT_SPEC::KT_SPEC(bool starPound, bool dialControl, bool putNumber, bool putLast, bool digitPrefixes) {
  const bool switches[] = {starPound, dialControl, putNumber, putLast, digitPrefixes};
  const char* groups[] = {"0", "1", "2", "3", "4"};
  for (int i = 0; i < 5; ++i) {
    if (switches[i]) AddGroup(groups[i]);
  }
}

void KT_SPEC::AddGroup(const char* group) {
  for (const SpecEntry& entry : kAllEntries) {
    if (std::string_view(entry.group) == group) {
      entries.emplace_back(entry.key, entry.pattern, entry.group, entry.caption);
      hasSpecials = true;
    }
  }
}

// This is a linear scan in list order, so with a key present twice the earlier entry wins.
const KT_RECORD_SPEC* KT_SPEC::FindKey(const std::string& key) const {
  for (const KT_RECORD_SPEC& entry : entries) {
    if (EqualsIgnoreCase(entry.key, key)) return &entry;
  }
  return nullptr;
}

// Pattern "*8XX" with text "*815" gives fixed 2, prefix "*8" and parameter "15". Text "*8" fails
// the length test and "*8A5" fails the digit test. Without an X, find gives npos, min turns it
// into the pattern size, and the result is empty.
std::optional<std::string> MatchSpecPattern(std::string_view pattern, std::string_view text) {
  if (text.size() < pattern.size()) return std::nullopt;
  const std::size_t fixed = std::min(pattern.find('X'), pattern.size());
  if (text.substr(0, fixed) != pattern.substr(0, fixed)) return std::nullopt;
  const std::string_view parameter = text.substr(fixed, pattern.size() - fixed);
  for (char ch : parameter) {
    if (!IsAsciiDigit(ch)) return std::nullopt;
  }
  return std::string(parameter);
}

namespace {

// The first combination of spec, in list order, that starts text.
std::optional<DialToken> MatchCombination(const KT_SPEC& spec, std::string_view text) {
  // A combination always begins with a star. Callers must pass non-empty text.
  if (text.front() != '*') return std::nullopt;
  for (const KT_RECORD_SPEC& entry : spec.Entries()) {
    const std::optional<std::string> parameter = MatchSpecPattern(entry.pattern, text);
    if (!parameter) continue;
    DialToken token{std::string(text.substr(0, entry.pattern.size())), entry.description};
    // The caption names the parameter by as many X's as the pattern has.
    const std::size_t at =
        parameter->empty() ? std::string::npos : token.text.find(std::string(parameter->size(), 'X'));
    // With entry "*91XX" and text "*9112", the parameter "12" replaces the first "XX" in the
    // caption. A caption lacking that run of X's stays as it is.
    if (at != std::string::npos) token.text.replace(at, parameter->size(), *parameter);
    return token;
  }
  return std::nullopt;
}

}  // namespace

// Trace with group "1" on: "12*81*934" gives digits "12". Then "*81*" fails "*8XX" on its digit
// test, so that star is dropped, giving digits "81". Next comes "*93" (new call), then digits "4".
std::vector<DialToken> SplitDialString(const KT_SPEC& spec, std::string_view text) {
  std::vector<DialToken> tokens;
  while (!text.empty()) {
    if (IsAsciiDigit(text.front())) {
      std::size_t run = 1;
      while (run < text.size() && IsAsciiDigit(text[run])) ++run;
      tokens.push_back({"", std::string(text.substr(0, run))});
      text.remove_prefix(run);
    } else if (std::optional<DialToken> token = MatchCombination(spec, text)) {
      // The text advances before the token is moved out, because the move may empty combination.
      text.remove_prefix(token->combination.size());
      tokens.push_back(std::move(*token));
    } else {
      text.remove_prefix(Utf8SequenceLength(text));  // dropped, one whole character
    }
  }
  return tokens;
}

}  // namespace quillon
