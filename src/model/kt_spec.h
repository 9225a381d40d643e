#pragma once
// Special dial combinations: "*" sequences a dial string may carry besides digits (flash, pauses,
// waits, inserted numbers, digit prefixes). A KT_CODE owns one KT_SPEC, chosen per field by five
// group switches.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// One combination. In a pattern each "X" stands for one digit of a numeric parameter; the X's are
// always the last characters of the pattern.
class KT_RECORD_SPEC {
 public:
  KT_RECORD_SPEC(std::string key, std::string pattern, std::string group, std::string description);

  std::string key;          // "ENTRY_STAR"
  std::string pattern;      // "*8XX"
  std::string group;        // "0" to "4"
  std::string description;  // the caption the list is keyed by
};

// The combinations of one code, in group order; each group switched on appends all of its entries.
class KT_SPEC {
 public:
  // An empty set (an action's fresh parameter, filled from its template by KT_CODE::AssignFrom).
  KT_SPEC();
  KT_SPEC(bool starPound, bool dialControl, bool putNumber, bool putLast, bool digitPrefixes);

  // True when at least one entry was added: the code then accepts "*" besides digits.
  bool HasSpecials() const { return hasSpecials; }
  std::size_t Count() const { return entries.size(); }
  const KT_RECORD_SPEC& At(std::size_t index) const { return entries.at(index); }
  // The caption under which the entry at index is listed.
  const std::string& CaptionAt(std::size_t index) const { return entries.at(index).description; }
  const std::vector<KT_RECORD_SPEC>& Entries() const { return entries; }
  // The first entry with that key, letter case ignored; nullptr when there is none.
  const KT_RECORD_SPEC* FindKey(const std::string& key) const;

 private:
  void AddGroup(const char* group);

  std::vector<KT_RECORD_SPEC> entries;
  bool hasSpecials = false;
};

// The parameter digits when pattern matches at the start of text (empty for a pattern without X's);
// nothing when it does not match.
std::optional<std::string> MatchSpecPattern(std::string_view pattern, std::string_view text);

// One row of the token view of a dial string: a run of digits (combination empty, text the digits)
// or a combination (combination the matched characters, text its caption with the parameter in
// place of its X's).
struct DialToken {
  std::string combination;
  std::string text;
  bool operator==(const DialToken&) const = default;
};

// Splits a dial string into digit runs and the combinations of spec, tried in list order; a "*" that
// starts no combination and any other character are dropped.
std::vector<DialToken> SplitDialString(const KT_SPEC& spec, std::string_view text);

}  // namespace quillon
