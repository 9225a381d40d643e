/*
 * Runs the service menu on the line. Run echoes each typed byte and collects a choice up to a
 * carriage return: 1 turns streaming on, 3 turns it off and 6 leaves. While streaming, a read that
 * comes back empty at next_item makes EmitStreamItem write one random message and schedules the
 * next item one log period later. Each message is drawn from the sample tables with context_.dice,
 * stamped with the store's device time and formatted by FormatMessage.
 */
#include "service_menu.h"

#include <cstdio>

namespace quillon::sim {

namespace {

struct Sample {
  char kind;
  const char* text;
};

constexpr Sample kLineSamples[] = {
    {'C', "RING"},     {'I', "Answer"},          {'E', "PLAY MENU 0"}, {'C', "DTMF 5"},
    {'E', "XFER 201"}, {'C', "DTMF #"},          {'I', "Hangup"},      {'E', "PLAY greet.ktm"},
    {'C', "FAX TONE"}, {'I', "Busy, to menu 3"}, {'E', "REC MB 4"},    {'I', "Call 'night' # 2"},
};

constexpr Sample kSystemSamples[] = {
    {'I', "start"},
    {'I', "Free space 8123456"},
    {'I', "Clock sync"},
    {'E', "Announce MB 2"},
};

// Bytes seen between messages on a real line: stray line ends, half-written text, a lone "}".
constexpr const char* kGarbage[] = {"\r\n", "xx}", "  ", "\r\n\r\n", "~#", "}", "...\r\n", "ok#"};

int LineCount(const ObjectStore& store) {
  int count = 0;
  for (const auto& object : store.layouts()) {
    if (object.code.size() == 3 && object.code[0] == '3') ++count;
  }
  return count > 0 ? count : 1;
}

}  // namespace

std::string ServiceMenu::FormatMessage(char kind, int line, const std::string& stamp, const std::string& text) {
  return std::string("{") + kind + " " + std::to_string(line) + " " + stamp + " " + text + "}";
}

std::string ServiceMenu::TimeStamp() const {
  std::tm tm = context_.store.DeviceTime();
  char text[32];
  // Formats as dd.mm.yy hh:mm:ss, 17 characters. tm_mon counts from 0 and tm_year from 1900, so a
  // tm_year of 124 prints as 24.
  std::snprintf(text, sizeof text, "%02d.%02d.%02d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

void ServiceMenu::EmitStreamItem() {
  FaultDice& dice = context_.dice;
  std::string out;
  // About three items in ten are preceded by a garbage fragment, which runs straight into the
  // opening brace.
  if (dice.Chance(0.3)) out += kGarbage[dice.Uniform(0, static_cast<int>(std::size(kGarbage)) - 1)];
  // A line of -1 selects a system sample; any other line selects a line sample.
  int line = dice.Uniform(-1, LineCount(context_.store) - 1);
  const Sample& sample = line < 0 ? kSystemSamples[dice.Uniform(0, static_cast<int>(std::size(kSystemSamples)) - 1)]
                                  : kLineSamples[dice.Uniform(0, static_cast<int>(std::size(kLineSamples)) - 1)];
  out += FormatMessage(sample.kind, line, TimeStamp(), sample.text);
  out += "\r\n";
  context_.line.Write(out);
}

void ServiceMenu::Run() {
  context_.state = DeviceState::kServiceMenu;
  context_.line.Write(kServiceMenuText);
  std::string choice;
  TimePoint next_item = TimePoint::max();
  for (;;) {
    // Outside streaming the read waits with no deadline, so an empty result occurs only while
    // streaming.
    auto byte = context_.line.ReadByte(streaming_ ? next_item : TimePoint::max());
    if (!byte) {
      EmitStreamItem();
      next_item = After(context_.settings.log_period);
      continue;
    }
    char c = static_cast<char>(*byte);
    // LF is ignored, so CR LF counts as a single Enter, and only CR ends a choice.
    if (c == '\n') continue;
    if (c != '\r') {
      context_.line.Write(std::string_view(&c, 1));
      choice.push_back(c);
      continue;
    }
    context_.line.Write("\r\n");
    std::string selected;
    // Blanks are dropped, so " 1 " selects 1; any other choice only redraws the menu.
    for (char ch : choice) {
      if (ch != ' ') selected.push_back(ch);
    }
    choice.clear();
    if (selected == "6") {
      streaming_ = false;
      context_.state = DeviceState::kLoggedOut;
      return;
    }
    if (selected == "1") {
      streaming_ = true;
      context_.state = DeviceState::kStreaming;
      next_item = After(context_.settings.log_period);
    } else if (selected == "3") {
      streaming_ = false;
      context_.state = DeviceState::kServiceMenu;
    }
    context_.line.Write(kServiceMenuText);
  }
}

}  // namespace quillon::sim
