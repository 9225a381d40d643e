/*
 * Turns argv into SimulatorOptions and supplies the matching help text. ParseOptions builds a
 * local table of flags. Each entry pairs a name and whether it takes a value with a lambda that
 * checks the text and writes it into the options being built, using the number, probability and
 * list helpers above. Arguments are handled left to right. The first unknown flag, missing value
 * or rejected value stops parsing with the error text set, and a help request stops it with the
 * settings read so far.
 */
#include "options.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <string_view>

namespace quillon::sim {

namespace {

// Succeeds only if from_chars reads the whole text as a T, so "12ms", an empty text or a leading
// blank all fail.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Accepts a probability from 0 to 1 inclusive. strtod needs a NUL-terminated copy and must stop at
// its end. The emptiness check matters because strtod on "" returns 0 with end at the terminator.
// So "0.25" passes, while "1.5" and "" fail.
bool ParseRate(std::string_view text, double& out) {
  std::string copy(text);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  return end && *end == '\0' && !copy.empty() && out >= 0.0 && out <= 1.0;
}

// Parses comma-separated non-negative integers. For "10,20,5" it takes 10 and the text becomes
// "20,5", then 20, then 5, where find gives npos and the loop ends. An empty field, as in "1,,2",
// fails ParseNumber. An empty text gives an empty list and false.
bool ParseIntList(std::string_view text, std::vector<int>& out) {
  out.clear();
  while (!text.empty()) {
    auto comma = text.find(',');
    int value = 0;
    if (!ParseNumber(text.substr(0, comma), value) || value < 0) return false;
    out.push_back(value);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return !out.empty();
}

}  // namespace

// Every flag listed here except --help has an entry in the table in ParseOptions; --help and -h
// are matched before that table is searched.
const char* UsageText() {
  return R"(usage: rm72x-sim [options]
Simulates an RM72x device on a pseudo-terminal. The first line of standard output is the path of the
terminal to open; the simulator serves until it gets SIGTERM/SIGINT, "quit" on the control channel, or
its parent process ends.

  --link PATH            also make PATH a symbolic link to the terminal
  --adapter FILE         while powered, FILE describes the USB adapter (serial=, product=, port=);
                         it disappears during a power cycle
  --usb-serial TEXT      serial number written to the adapter file (default OR72A00117)
  --usb-replug           a power-off removes the terminal (and --link) as a USB adapter vanishes;
                         power-on creates a new one (without it the terminal stays, silent)
  --control PATH         UNIX socket taking control commands (see README)
  --log FILE             every byte both ways, with timestamps
  --dump FILE.json       write the store, the files and the firmware images on exit
  --store FILE.qcf       start with the values of a settings file instead of the defaults
  --password TEXT        console password (default: that of the store)
  --busy                 answer BUSY to console passwords
  --silent               never send anything
  --reply-delay MS       wait before every console reply
  --line-rate BAUD       pace both directions at BAUD (11 bits a byte)
  --chunk-max N          send output in random pieces of 1..N bytes
  --err OBJECT:N[:COUNT] commands addressing OBJECT answer ERR N (COUNT times, or always)
  --nak-blocks N         refuse the first N blocks of every received transfer
  --repeat-blocks N      send each of the first N data blocks of a download twice
  --corrupt-rate P       damage each byte with probability P (both directions)
  --drop-rate P          lose each byte with probability P (both directions)
  --fault-scope S        which bytes the two rates hit: transfer (YModem only, the default),
                         console (everything but YModem) or all
  --lose-header N        data block N (from 1) of every download loses its header byte once
  --lose-last-ack        the ACK of the closing block of every upload is lost
  --short-blocks         send 128-byte data blocks instead of 1024-byte ones
  --seed N               seed of every random choice (default 1)
  --time-scale F         multiply the boot loader's delays by F (e.g. 0.01 in tests)
  --reset-steps A,B,C,D,E  delays in ms before the five texts of a full reset (scaled)
  --log-period MS        interval of the service-menu log stream (default 200)
  --help
)";
}

ParsedOptions ParseOptions(int argc, const char* const* argv) {
  ParsedOptions parsed;
  SimulatorOptions& o = parsed.options;
  using Setter = std::function<bool(std::string_view)>;
  // set receives the value text (empty for switches) and returns false to reject it. The lambdas
  // capture o by reference, so they are only usable while ParseOptions runs.
  struct Flag {
    const char* name;
    bool takes_value;
    Setter set;
  };
  const Flag flags[] = {
      {"--link", true,
       [&](std::string_view v) {
         o.link_path = v;
         return true;
       }},
      {"--adapter", true,
       [&](std::string_view v) {
         o.adapter_path = v;
         return true;
       }},
      {"--usb-serial", true,
       [&](std::string_view v) {
         o.usb_serial = v;
         return !v.empty();
       }},
      {"--control", true,
       [&](std::string_view v) {
         o.control_path = v;
         return true;
       }},
      {"--log", true,
       [&](std::string_view v) {
         o.log_path = v;
         return true;
       }},
      {"--dump", true,
       [&](std::string_view v) {
         o.dump_path = v;
         return true;
       }},
      {"--store", true,
       [&](std::string_view v) {
         o.store_path = v;
         return true;
       }},
      {"--password", true,
       [&](std::string_view v) {
         // Stored into an optional, so leaving the flag out keeps the store's password, while an
         // empty value is refused.
         o.password = std::string(v);
         return !v.empty();
       }},
      {"--busy", false,
       [&](std::string_view) {
         o.device.busy = true;
         return true;
       }},
      {"--usb-replug", false,
       [&](std::string_view) {
         o.usb_replug = true;
         return true;
       }},
      {"--silent", false,
       [&](std::string_view) {
         o.silent = true;
         return true;
       }},
      {"--short-blocks", false,
       [&](std::string_view) {
         o.device.short_blocks = true;
         return true;
       }},
      {"--reply-delay", true,
       [&](std::string_view v) {
         int ms = 0;
         if (!ParseNumber(v, ms) || ms < 0) return false;
         o.device.reply_delay = Millis(ms);
         return true;
       }},
      {"--line-rate", true,
       [&](std::string_view v) { return ParseNumber(v, o.line.line_rate) && o.line.line_rate > 0; }},
      {"--chunk-max", true,
       [&](std::string_view v) { return ParseNumber(v, o.line.chunk_max) && o.line.chunk_max > 0; }},
      {"--err", true,
       [&](std::string_view v) {
         // Each --err appends one more entry, so repeated flags accumulate.
         auto error = ParseInjectedError(v);
         if (error) o.errors.push_back(*error);
         return error.has_value();
       }},
      {"--nak-blocks", true,
       [&](std::string_view v) {
         return ParseNumber(v, o.device.faults.nak_blocks) && o.device.faults.nak_blocks >= 0;
       }},
      {"--repeat-blocks", true,
       [&](std::string_view v) {
         return ParseNumber(v, o.device.faults.repeat_blocks) && o.device.faults.repeat_blocks >= 0;
       }},
      {"--corrupt-rate", true, [&](std::string_view v) { return ParseRate(v, o.line.corrupt_rate); }},
      {"--drop-rate", true, [&](std::string_view v) { return ParseRate(v, o.line.drop_rate); }},
      {"--fault-scope", true,
       [&](std::string_view v) {
         auto scope = ParseFaultScope(v);
         if (scope) o.line.fault_scope = *scope;
         return scope.has_value();
       }},
      {"--lose-header", true,
       [&](std::string_view v) {
         // Block numbers start at 1, hence the value must be above zero.
         return ParseNumber(v, o.device.faults.lose_header_block) && o.device.faults.lose_header_block > 0;
       }},
      {"--lose-last-ack", false,
       [&](std::string_view) {
         o.device.faults.lose_last_ack = true;
         return true;
       }},
      {"--seed", true, [&](std::string_view v) { return ParseNumber(v, o.seed); }},
      {"--time-scale", true,
       [&](std::string_view v) {
         // An empty text makes strtod return 0 with end at the terminator, which the positive
         // check then rejects.
         std::string copy(v);
         char* end = nullptr;
         o.device.time_scale = std::strtod(copy.c_str(), &end);
         return end && *end == '\0' && o.device.time_scale > 0.0;
       }},
      {"--reset-steps", true,
       [&](std::string_view v) {
         // Exactly five delays are required, one per reset text: "0,100,100,100,2000" is accepted,
         // while four or six values are not.
         return ParseIntList(v, o.device.reset_step_ms) && o.device.reset_step_ms.size() == 5;
       }},
      {"--log-period", true,
       [&](std::string_view v) {
         int ms = 0;
         if (!ParseNumber(v, ms) || ms < 1) return false;
         o.device.log_period = Millis(ms);
         return true;
       }},
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Flags before the help request have already been applied; flags after it are never read and
    // cannot cause an error.
    if (arg == "--help" || arg == "-h") {
      parsed.show_help = true;
      return parsed;
    }
    std::string_view value;
    bool has_inline_value = false;
    // Only a "--" argument is split, at its first '=': "--seed=7" gives the name "--seed" and the
    // value "7", and "--link=a=b" gives the value "a=b".
    if (auto eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      has_inline_value = true;
    }
    const Flag* flag = nullptr;
    // The scan has no break, but since the names are unique at most one entry matches.
    for (const auto& candidate : flags) {
      if (arg == candidate.name) flag = &candidate;
    }
    if (!flag) {
      parsed.error = "unknown option " + std::string(arg);
      return parsed;
    }
    // Without an inline value, the next argument is consumed whatever it looks like, so "--link
    // --busy" sets the link path to "--busy".
    if (flag->takes_value && !has_inline_value) {
      if (i + 1 >= argc) {
        parsed.error = std::string(arg) + " needs a value";
        return parsed;
      }
      value = argv[++i];
    }
    // A false result reports the flag together with the value exactly as given.
    if (!flag->set(value)) {
      parsed.error = "bad value for " + std::string(arg) + ": " + std::string(value);
      return parsed;
    }
  }
  return parsed;
}

}  // namespace quillon::sim
