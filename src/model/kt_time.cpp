/*
 * Implements the three fixed-shape value types through one shape pattern, in which '9' marks a
 * digit position and every other character is a literal separator. A typed or stored text first
 * passes through a *Shown helper that adds any missing separators. It is then matched against the
 * pattern, and its numbers are tested against clock or calendar limits. Finally ToStored reduces
 * it to the digits at the '9' positions, and ToShown rebuilds the display form from those digits.
 * Validate reports a refusal through the owner's prompt, while Accepts calls the same checks
 * directly and so stays silent.
 */
#include "model/kt_time.h"

#include <chrono>

#include "model/text.h"
#include "model/user_prompt.h"
#include "model/value_text.h"

namespace quillon {
namespace {

// In each shape only '9' accepts a digit; every other character must appear as written, so the
// date shape fixes the first two year digits as "20".
constexpr std::string_view kTimeShape = "99:99";
constexpr std::string_view kDayShape = "99.99";
constexpr std::string_view kDateShape = "99.99.2099";  // only the last two digits of the year are stored

bool IsDigit(char32_t ch) {
  return ch >= U'0' && ch <= U'9';
}

// Whether text has exactly the shape of pattern, where '9' stands for any digit and every other
// character for itself; the numbers between the separators are returned in fields.
bool MatchShape(const std::string& text, std::string_view pattern, int (&fields)[3]) {
  // Compared in code points, so a multibyte character takes one position, just as each pattern
  // byte does.
  const std::u32string chars = DecodeUtf8(text);
  if (chars.size() != pattern.size()) return false;
  int field = 0;
  fields[0] = fields[1] = fields[2] = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (pattern[i] == '9') {
      if (!IsDigit(chars[i])) return false;
      fields[field] = fields[field] * 10 + static_cast<int>(chars[i] - U'0');
    } else {
      if (chars[i] != static_cast<char32_t>(pattern[i])) return false;
      // Each separator moves on to the next number, but never past the third, so the literal "20"
      // of the date shape leaves the year digits in fields[2]; "29.02.2024" gives 29, 2, 24.
      if (field < 2) ++field;
    }
  }
  return true;
}

// The display form of a stored text: the stored characters in place of the shape's '9's.
std::string ToShown(const std::string& stored, std::string_view shape) {
  const std::u32string digits = DecodeUtf8(stored);
  std::u32string shown;
  std::size_t next = 0;
  // Separators are always written, but a '9' with no stored digit left is skipped, so a short
  // stored text gives a shorter display instead of failing; "010101" in the date shape gives
  // "01.01.2001".
  for (char ch : shape) {
    if (ch != '9') {
      shown += static_cast<char32_t>(ch);
    } else if (next < digits.size()) {
      shown += digits[next++];
    }
  }
  return EncodeUtf8(shown);
}

// The stored form of a text that matched shape: its characters at the shape's '9's.
std::string ToStored(const std::string& shown, std::string_view shape) {
  const std::u32string chars = DecodeUtf8(shown);
  std::u32string stored;
  // Bounded by both lengths, so a short text just yields fewer digits; "12:34" with the time shape
  // gives "1234".
  for (std::size_t i = 0; i < shape.size() && i < chars.size(); ++i) {
    if (shape[i] == '9') stored += chars[i];
  }
  return EncodeUtf8(stored);
}

bool IsCalendarDate(int year, int month, int day) {
  using namespace std::chrono;
  // std::chrono's ok() rejects month 0 or above 12 and any day outside the month, with leap years
  // taken into account.
  return year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day)))
      .ok();
}

bool Refuse(const KT_TYPE& value, const std::string& text) {
  // Returns false so that Validate can be written as check || Refuse(...), and the message then
  // appears only when the check fails.
  value.Prompt().ShowMessage(text + " - " + value.RangeError());
  return false;
}

// Whether a shown text (with its separators) is a time, a day of a leap year or a date of 2000-2099.
bool IsTime(const std::string& shown) {
  int fields[3];
  // Hours 0..23 and minutes 0..59; a field cannot be negative, since only digit values are added
  // into it.
  return MatchShape(shown, kTimeShape, fields) && fields[0] <= 23 && fields[1] <= 59;
}

bool IsDayOfYear(const std::string& shown) {
  int fields[3];
  // Checked against a leap year, so that 29.02 is a day of the year.
  return MatchShape(shown, kDayShape, fields) && IsCalendarDate(2000, fields[1], fields[0]);
}

bool IsDate(const std::string& shown) {
  int fields[3];
  // The two year digits become 2000 + yy, so "29.02.2024" passes (2024 is a leap year) and
  // "29.02.2023" does not.
  return MatchShape(shown, kDateShape, fields) && IsCalendarDate(2000 + fields[2], fields[1], fields[0]);
}

bool HasChar(const std::string& text, char ch) {
  return text.find(ch) != std::string::npos;
}

// The typing rule of a fixed-shape field: the characters allowed at each position, backspace always.
bool AcceptAt(char32_t ch, std::size_t position, const std::u32string (&allowedAt)[5]) {
  // Backspace is tested before the position limit, so it still works once the text is full.
  if (ch == KT_TYPE::kBackspace) return true;
  // From five typed characters on, every key but backspace is refused, which caps the edit text at
  // the length of "hh:mm" or "dd.mm".
  if (position >= 5) return false;
  return allowedAt[position].find(ch) != std::u32string::npos;
}

}  // namespace

// ---- KT_TIME ----

KT_TIME::KT_TIME(const std::string& defaultText) {
  description = "Время в формате hhmm";
  minLength = 4;
  maxLength = 4;
  allowedChars = "0123456789\b";
  rangeError = "Недопустимый формат времени";
  // Both are kept in the bare stored form, the same form that SetValue writes.
  defaultValue = defaultText;
  value = defaultText;
}

KT_TIME::KT_TIME() : KT_TIME("0000") {}

bool KT_TIME::Validate(const std::string& text) {
  return IsTime(text) || Refuse(*this, text);
}

namespace {

std::string TimeShown(const std::string& text) {
  // With no ':' the text is taken as the bare form and split after two characters ("1234" becomes
  // "12:34"); a text that already has one is left for the shape check.
  return HasChar(text, ':') ? text : InsertChars(text, 2, ":");
}

std::string DayShown(const std::string& text) {
  return HasChar(text, '.') ? text : InsertChars(text, 2, ".");
}

std::string DateShown(const std::string& text) {
  // Worked through: "010124" becomes "01.0124", then ".20" goes before character 5, giving
  // "01.01.2024".
  return HasChar(text, '.') ? text : InsertChars(InsertChars(text, 2, "."), 5, ".20");
}

}  // namespace

bool KT_TIME::SetValue(const std::string& text) {
  const std::string shown = TimeShown(text.empty() ? defaultValue : text);
  // Validate sees the shown form; when it refuses, value keeps its previous content.
  if (!Validate(shown)) return false;
  value = ToStored(shown, kTimeShape);
  return true;
}

bool KT_TIME::Accepts(const std::string& text) const {
  // The same conversion and check as SetValue, but through IsTime instead of Validate, so nothing
  // is shown.
  return IsTime(TimeShown(text.empty() ? defaultValue : text));
}

std::string KT_TIME::GetDisplayText() const {
  return ToShown(value, kTimeShape);
}

std::string KT_TIME::GetValue() const {
  return value;
}

bool KT_TIME::AcceptKey(char32_t ch, const std::string& currentText) const {
  // Only a leading '2' narrows the second hour digit to 0..3, so 24 to 29 cannot be typed; after
  // '0' or '1' any digit may follow.
  const std::u32string hourTens = currentText == "2" ? U"0123" : U"0123456789";
  const std::u32string allowedAt[5] = {U"012", hourTens, U":", U"012345", U"0123456789"};
  // The position is the number of characters already typed, and allowedAt fixes what each slot
  // takes, the third being the separator itself.
  return AcceptAt(ch, CharCount(currentText), allowedAt);
}

// ---- KT_DATE_NOYEAR ----

KT_DATE_NOYEAR::KT_DATE_NOYEAR() {
  description = "Дата в формате ddmm";
  minLength = 4;
  maxLength = 4;
  allowedChars = "0123456789\b";
  rangeError = "Недопустимый формат даты";
  defaultValue = "0101";
  value = "0101";
}

bool KT_DATE_NOYEAR::Validate(const std::string& text) {
  return IsDayOfYear(text) || Refuse(*this, text);
}

bool KT_DATE_NOYEAR::SetValue(const std::string& text) {
  const std::string shown = DayShown(text.empty() ? defaultValue : text);
  if (!Validate(shown)) return false;
  value = ToStored(shown, kDayShape);
  return true;
}

bool KT_DATE_NOYEAR::Accepts(const std::string& text) const {
  return IsDayOfYear(DayShown(text.empty() ? defaultValue : text));
}

std::string KT_DATE_NOYEAR::GetDisplayText() const {
  return ToShown(value, kDayShape);
}

std::string KT_DATE_NOYEAR::GetValue() const {
  return value;
}

bool KT_DATE_NOYEAR::AcceptKey(char32_t ch, const std::string& currentText) const {
  const std::u32string chars = DecodeUtf8(currentText);
  // An untyped tens digit reads as 0, which matches no case and allows any digit; chars[3] is only
  // read once "dd." and a month digit are present.
  const char32_t dayTens = chars.size() > 0 ? chars[0] : 0;
  const char32_t monthTens = chars.size() > 3 ? chars[3] : 0;
  // Day 3x allows only 30 and 31, and 0x excludes 00; month 1x allows 10 to 12, and 0x excludes
  // 00. Whether the day exists in that month is left to Validate.
  const std::u32string dayUnits = dayTens == U'3' ? U"01" : dayTens == U'0' ? U"123456789" : U"0123456789";
  const std::u32string monthUnits = monthTens == U'1' ? U"012" : monthTens == U'0' ? U"123456789" : U"0123456789";
  const std::u32string allowedAt[5] = {U"0123", dayUnits, U".", U"01", monthUnits};
  return AcceptAt(ch, chars.size(), allowedAt);
}

// ---- KT_DATE ----

KT_DATE::KT_DATE() {
  description = "Дата в формате ddmmуу";
  minLength = 6;
  maxLength = 6;
  allowedChars = "0123456789\b";
  rangeError = "Недопустимый формат даты";
  defaultValue = "010101";
  value = "010101";
}

bool KT_DATE::Validate(const std::string& text) {
  return IsDate(text) || Refuse(*this, text);
}

bool KT_DATE::SetValue(const std::string& text) {
  const std::string shown = DateShown(text.empty() ? defaultValue : text);
  if (!Validate(shown)) return false;
  value = ToStored(shown, kDateShape);
  return true;
}

bool KT_DATE::Accepts(const std::string& text) const {
  return IsDate(DateShown(text.empty() ? defaultValue : text));
}

// KT_DATE has no AcceptKey of its own, so the base version, which takes every key, applies to it.
std::string KT_DATE::GetDisplayText() const {
  return ToShown(value, kDateShape);
}

std::string KT_DATE::GetValue() const {
  return value;
}

}  // namespace quillon
