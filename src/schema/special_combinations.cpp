/*
 * Works out text offsets and remainders over dial-token rows. Also derives a parameter range and
 * the dial-string piece from combination patterns, whose X's count the parameter digits.
 */
#include "schema/special_combinations.h"

#include <algorithm>

namespace quillon::schema {

std::string TokenText(const DialToken& token) {
  return token.combination.empty() ? token.text : token.combination;
}

std::size_t RowStart(const std::vector<DialToken>& tokens, std::size_t row) {
  std::size_t start = 0;
  // A row number past the end sums every row. With row texts "*805" and "12", row 1 starts at 4.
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

int ParameterWidth(std::string_view pattern) {
  return static_cast<int>(std::count(pattern.begin(), pattern.end(), 'X'));
}

std::optional<ParameterRange> ParameterRangeOf(std::string_view pattern, int menuCount, int messageLimit) {
  const int width = ParameterWidth(pattern);
  if (width == 0) return std::nullopt;
  // Only these exact patterns use the configuration's counts. A menuCount of 0 gives {0, -1}, an
  // empty range.
  if (pattern == "*94XX") return ParameterRange{0, menuCount - 1LL};
  if (pattern == "*95XXX") return ParameterRange{0, messageLimit - 1LL};
  long long limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  return ParameterRange{1, limit - 1};
}

std::string CombinationPiece(std::string_view pattern, long long parameter) {
  const auto width = static_cast<std::size_t>(ParameterWidth(pattern));
  // Drops the last width characters, so "*8XX" leaves "*8".
  std::string piece(pattern.substr(0, pattern.size() - width));
  if (width == 0) return piece;
  // A negative parameter is written as 0, and a number wider than the pattern is not cut: "*8XX"
  // with 123 gives "*8123".
  std::string digits = std::to_string(std::max(parameter, 0LL));
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return piece + digits;
}

}  // namespace quillon::schema
