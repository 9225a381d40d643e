#include "schema/special_combinations.h"

#include <algorithm>

namespace quillon::schema {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

long long PowerOfTen(int n) {
  long long p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

}  // namespace

std::vector<Combination> CombinationsOf(unsigned groups) {
  std::vector<Combination> result;
  for (const CombinationDef& def : kCombinations) {
    if (groups & def.switchBit) result.push_back({std::string(def.pattern), std::string(def.caption)});
  }
  return result;
}

std::optional<PatternMatch> MatchPattern(std::string_view pattern, std::string_view text) {
  if (text.size() < pattern.size()) return std::nullopt;
  const std::size_t firstX = std::min(pattern.find('X'), pattern.size());
  if (text.substr(0, firstX) != pattern.substr(0, firstX)) return std::nullopt;
  PatternMatch match;
  for (std::size_t i = firstX; i < pattern.size(); ++i) {
    if (pattern[i] != 'X') continue;
    if (!IsDigit(text[i])) return std::nullopt;
    match.parameter += text[i];
  }
  match.matched = std::string(text.substr(0, pattern.size()));
  return match;
}

std::vector<DialToken> ParseDialString(std::string_view text, const std::vector<Combination>& combinations) {
  std::vector<DialToken> tokens;
  while (!text.empty()) {
    if (IsDigit(text.front())) {
      const std::size_t run = std::find_if_not(text.begin(), text.end(), IsDigit) - text.begin();
      tokens.push_back({"", std::string(text.substr(0, run))});
      text.remove_prefix(run);
      continue;
    }
    std::size_t consumed = 1;  // a character that starts nothing known is dropped
    if (text.front() == '*') {
      for (const Combination& combination : combinations) {
        const std::optional<PatternMatch> match = MatchPattern(combination.pattern, text);
        if (!match) continue;
        std::string caption = combination.caption;
        const std::string xs(static_cast<std::size_t>(ParameterWidth(combination.pattern)), 'X');
        if (!xs.empty()) {
          if (const std::size_t at = caption.find(xs); at != std::string::npos) {
            caption.replace(at, xs.size(), match->parameter);
          }
        }
        tokens.push_back({match->matched, std::move(caption)});
        consumed = match->matched.size();
        break;
      }
    }
    text.remove_prefix(consumed);
  }
  return tokens;
}

std::string TokenText(const DialToken& token) { return token.combination.empty() ? token.text : token.combination; }

std::size_t RowStart(const std::vector<DialToken>& tokens, std::size_t row) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < row && i < tokens.size(); ++i) start += TokenText(tokens[i]).size();
  return start;
}

std::string TextWithoutRow(const std::vector<DialToken>& tokens, std::size_t row) {
  std::string text;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i != row) text += TokenText(tokens[i]);
  }
  return text;
}

int ParameterWidth(std::string_view pattern) { return static_cast<int>(std::count(pattern.begin(), pattern.end(), 'X')); }

std::optional<ParameterRange> ParameterRangeOf(std::string_view pattern, int menuCount, int messageLimit) {
  const int width = ParameterWidth(pattern);
  if (width == 0) return std::nullopt;
  if (pattern == "*94XX") return ParameterRange{0, menuCount - 1LL};
  if (pattern == "*95XXX") return ParameterRange{0, messageLimit - 1LL};
  return ParameterRange{1, PowerOfTen(width) - 1};
}

std::string CombinationPiece(std::string_view pattern, long long parameter) {
  const int width = ParameterWidth(pattern);
  std::string piece(pattern.substr(0, pattern.size() - static_cast<std::size_t>(width)));
  if (width == 0) return piece;
  std::string digits = std::to_string(parameter < 0 ? 0 : parameter);
  if (digits.size() < static_cast<std::size_t>(width)) digits.insert(0, width - digits.size(), '0');
  return piece + digits;
}

}  // namespace quillon::schema
