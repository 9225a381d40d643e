/*
 * Converts between UTF-8, code points and code page 1251. DecodeOne is the one decoder that every
 * reader here uses: it checks a single sequence and, on failure, consumes just one byte. That way
 * DecodeUtf8, CharCount, IsValidUtf8, EqualsIgnoreCase and Utf8ToCp1251 all split a malformed text
 * into characters the same way. For code page 1251, bytes below 0x80 are ASCII, 0xC0..0xFF map
 * linearly to U+0410..U+044F, and the remaining 64 bytes come from a single table used in both
 * directions.
 */
#include "model/text.h"

#include <array>

namespace quillon {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char32_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

std::optional<unsigned char> EncodeCp1251Char(char32_t ch) {
  // ASCII passes through, and U+0410..U+044F map linearly (U+0410 gives 0xC0, U+044F gives 0xFF);
  // anything else is a linear search of the table, where index i is byte 0x80 + i.
  if (ch < 0x80) return static_cast<unsigned char>(ch);
  if (ch >= 0x0410 && ch <= 0x044F) return static_cast<unsigned char>(0xC0 + (ch - 0x0410));
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == ch) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// Decodes one character at text[pos]; advances pos. Returns nullopt for a malformed sequence
// (pos then advances by one byte).
std::optional<char32_t> DecodeOne(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  // The lead byte fixes how many continuation bytes follow and the smallest code point that length
  // may carry; a lone continuation byte and 0xF8..0xFF fall to the else branch.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return std::nullopt;
  }
  // pos + extra is the index of the last continuation byte, so it must lie inside the text.
  if (pos + extra >= text.size()) {  // truncated sequence
    ++pos;
    return std::nullopt;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto cont = static_cast<unsigned char>(text[pos + i]);
    if ((cont & 0xC0) != 0x80) {
      // Advancing by one byte lets decoding resume at the next byte, which may itself start a
      // valid sequence.
      ++pos;
      return std::nullopt;
    }
    // For C3 A9: cp starts at 0x03, then (0x03 << 6) | 0x29 gives U+00E9.
    cp = (cp << 6) | (cont & 0x3F);
  }
  // A value below minimum is an overlong form (C0 80 for U+0000, say); surrogates and values above
  // U+10FFFF are not characters.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return std::nullopt;
  }
  pos += extra + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // The byte count follows the range: up to 0x7F one byte, 0x7FF two, 0xFFFF three, above that
  // four; U+0410 gives D0 90.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // A text never decodes to more code points than it has bytes.
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) out += DecodeOne(text, pos).value_or(kReplacement);
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) AppendUtf8(out, cp);
  return out;
}

std::string EncodeUtf8(char32_t ch) {
  std::string out;
  AppendUtf8(out, ch);
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (!DecodeOne(text, pos)) return false;
  }
  return true;
}

std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  // Each pass consumes one character or one malformed byte, so the count equals the length
  // DecodeUtf8 produces.
  for (std::size_t pos = 0; pos < text.size(); ++count) DecodeOne(text, pos);
  return count;
}

char32_t ToUpperChar(char32_t ch) {
  // Latin and the а..я block differ from their capitals by 0x20; the 0x0450..0x045F block maps
  // onto 0x0400..0x040F.
  if (ch >= U'a' && ch <= U'z') return ch - 0x20;
  if (ch >= 0x0430 && ch <= 0x044F) return ch - 0x20;  // а..я
  if (ch >= 0x0450 && ch <= 0x045F) return ch - 0x50;  // ѐ..џ (ё, ђ, ѓ, є, ѕ, і, ї, ј, љ, њ, ћ, ќ, ў, џ)
  if (ch == 0x0491) return 0x0490;                     // ґ
  return ch;
}

std::string ToUpper(std::string_view text) {
  std::u32string chars = DecodeUtf8(text);
  for (char32_t& ch : chars) ch = ToUpperChar(ch);
  return EncodeUtf8(chars);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  std::size_t pa = 0;
  std::size_t pb = 0;
  // Decodes both texts in step; when one is a prefix of the other, the loop stops short of the
  // longer one's end and the texts compare unequal.
  while (pa < a.size() && pb < b.size()) {
    const char32_t ca = DecodeOne(a, pa).value_or(kReplacement);
    const char32_t cb = DecodeOne(b, pb).value_or(kReplacement);
    if (ToUpperChar(ca) != ToUpperChar(cb)) return false;
  }
  return pa == a.size() && pb == b.size();
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  // Only a starting capacity; a high byte may become two or three UTF-8 bytes.
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else if (byte < 0xC0) {
      AppendUtf8(out, kHighHalf[byte - 0x80]);
    } else {
      AppendUtf8(out, 0x0410 + (byte - 0xC0));
    }
  }
  return out;
}

std::optional<std::string> Utf8ToCp1251(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto cp = DecodeOne(text, pos);
    // The whole conversion fails on the first malformed sequence or unencodable character; no
    // partial text is returned.
    if (!cp) return std::nullopt;
    const auto byte = EncodeCp1251Char(*cp);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

bool IsCp1251Char(char32_t ch) {
  return EncodeCp1251Char(ch).has_value();
}

}  // namespace quillon
