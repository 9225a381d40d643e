#pragma once
// Reading and setting the device's clock through its clock table (object "91"). The clock's device
// line has the fixed form DDMMYY HHMM SS.

#include <optional>
#include <string>

#include "devicelink/console_session.h"
#include "model/kt_table.h"

namespace quillon {

struct ClockTime {
  int day = 1;
  int month = 1;
  int year = 2000;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const ClockTime&) const = default;
};

// "DDMMYY HHMM SS" with the year modulo 100.
std::string FormatClockLine(const ClockTime& time);
// The counterpart; nothing when the text is not of that form (a device reply is not trusted).
std::optional<ClockTime> ParseClockLine(const std::string& text);

// Reads the device's clock; the clock table is not changed. False when the device did not answer
// (after the usual retries and dialog) or answered something that is not a time.
bool ReadClock(ConsoleSession& session, const KT_TABLE& clockTable, ClockTime& time);
// Sets the clock table from time and writes it. True when the device accepted it.
bool SetClock(ConsoleSession& session, KT_TABLE& clockTable, const ClockTime& time);

}  // namespace quillon
