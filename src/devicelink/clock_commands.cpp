/*
 * Formats and parses the clock's fixed 14-character line and reads or writes it through the object
 * commands. ReadClock parses the device's reply and leaves the table alone; SetClock loads the
 * table from the formatted line and writes the table's own device line back.
 */
#include "devicelink/clock_commands.h"

#include <cstdio>

#include "devicelink/object_commands.h"

namespace quillon {
namespace {

// Fails on too short a text or a non-digit, leaving value untouched.
bool TwoDigits(const std::string& text, std::size_t at, int& value) {
  if (at + 2 > text.size()) return false;
  const char a = text[at];
  const char b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  value = (a - '0') * 10 + (b - '0');
  return true;
}

}  // namespace

std::string FormatClockLine(const ClockTime& time) {
  char text[32];
  // Each field is taken modulo 100 to stay two digits: 5 March 2024, 14:07:09 gives "050324 1407
  // 09".
  std::snprintf(text, sizeof text, "%02d%02d%02d %02d%02d %02d", time.day % 100, time.month % 100, time.year % 100,
                time.hour % 100, time.minute % 100, time.second % 100);
  return text;
}

std::optional<ClockTime> ParseClockLine(const std::string& text) {
  ClockTime time;
  int year = 0;
  // Only the two spaces and the twelve digit places are checked, so anything after the 14th
  // character is ignored; YY becomes 2000+YY.
  if (text.size() < 14 || text[6] != ' ' || text[11] != ' ') return std::nullopt;
  if (!TwoDigits(text, 0, time.day) || !TwoDigits(text, 2, time.month) || !TwoDigits(text, 4, year) ||
      !TwoDigits(text, 7, time.hour) || !TwoDigits(text, 9, time.minute) || !TwoDigits(text, 12, time.second)) {
    return std::nullopt;
  }
  time.year = 2000 + year;
  return time;
}

bool ReadClock(ConsoleSession& session, const KT_TABLE& clockTable, ClockTime& time) {
  std::string payload;
  if (ReadObject(session, clockTable, payload) != DialogOutcome::doDone) return false;
  const std::optional<ClockTime> parsed = ParseClockLine(payload);
  if (!parsed) return false;
  time = *parsed;
  return true;
}

bool SetClock(ConsoleSession& session, KT_TABLE& clockTable, const ClockTime& time) {
  clockTable.ParseDeviceLine(FormatClockLine(time));
  DialogOutcome outcome;
  // A retry writes the same line again.
  do {
    outcome = WriteObject(session, clockTable, clockTable.BuildDeviceLine());
  } while (outcome == DialogOutcome::doRetry);
  return outcome == DialogOutcome::doDone;
}

}  // namespace quillon
