#pragma once
// What the special-combination editor needs beyond splitting a dial string (KT_SPEC): where a token
// row starts, what deleting a row leaves, the parameter range a pattern asks for and the piece a
// combination adds to the dial string.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/kt_spec.h"

namespace quillon::schema {

// The text a token row stands for: its combination, or its digits when it has none.
std::string TokenText(const DialToken& token);

// Where a token row starts in its dial string: the summed text length of the rows above it.
std::size_t RowStart(const std::vector<DialToken>& tokens, std::size_t row);

// The dial string the rows stand for without one of them (what deleting a row in the token view leaves;
// characters the view dropped are gone as well).
std::string TextWithoutRow(const std::vector<DialToken>& tokens, std::size_t row);

// Number of X's of a pattern (the parameter's width).
int ParameterWidth(std::string_view pattern);

struct ParameterRange {
  long long min = 0;
  long long max = -1;  // below min (an empty range) when the configuration has nothing to offer
};

// The range a pattern's parameter is asked in: 1 to 10^width - 1, except menus (0 to menuCount - 1)
// and messages (0 to messageLimit - 1, the configuration's third limit). Nothing when the pattern takes
// no parameter.
std::optional<ParameterRange> ParameterRangeOf(std::string_view pattern, int menuCount, int messageLimit);

// The piece a combination with this parameter adds to a dial string: the pattern without its X's,
// then the number zero-padded to the parameter's width ("*8XX", 5 -> "*805").
std::string CombinationPiece(std::string_view pattern, long long parameter);

}  // namespace quillon::schema
