/*
 * Ties the simulated device together. The constructor wires the shared dice, store, line and
 * context from the options, opens the traffic log and control channel, creates the link and
 * publishes the adapter file. Run repeats the console; a LineInterrupt either ends the loop or
 * makes the next pass start with PowerCycle, which runs the boot loader before the console
 * resumes. HandleControl answers control-channel commands, returning the reply text together with
 * an optional interrupt reason.
 */
#include "simulator.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "boot_loader.h"
#include "console.h"
#include "dump.h"
#include "object_layout.h"

namespace quillon::sim {

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

ControlReply Ok(std::string text = {}) {
  return {text.empty() ? "OK" : "OK " + text, std::nullopt};
}
ControlReply Err(std::string text) {
  return {"ERR " + text, std::nullopt};
}

// Content of a file set from the control channel without a source: a recognisable byte pattern.
std::string PatternBytes(std::size_t size) {
  // Byte i is (7i + i/251) mod 256: i=1 gives 7, and i=251 gives (1757 + 1) mod 256 = 222.
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return data;
}

}  // namespace

// Members are initialised in the header's declaration order. dice_, line_ and context_ rely on
// options_, log_, errors_ and record_ being built before them, so that order must be kept.
Simulator::Simulator(SimulatorOptions options, std::vector<ObjectLayout> layouts, PtyPair& pty)
    : options_(std::move(options)),
      pty_(pty),
      dice_(options_.seed),
      store_(std::move(layouts)),
      line_(pty.master, options_.line, dice_, log_),
      context_{line_, store_, dice_, errors_, options_.device, record_} {
  if (!options_.log_path.empty() && !log_.Open(options_.log_path)) {
    throw std::runtime_error("cannot write the log " + options_.log_path);
  }
  for (const auto& error : options_.errors) errors_.Add(error);
  if (options_.password) store_.SetConsolePassword(*options_.password);
  line_.SetSilent(options_.silent);
  line_.WatchParent(getppid());
  if (!options_.control_path.empty()) {
    // The callback captures this. control_ is the last member declared, so it is destroyed before
    // the store and line it reaches through HandleControl.
    control_ = std::make_unique<ControlChannel>(options_.control_path,
                                                [this](const std::string& command) { return HandleControl(command); });
    line_.SetAuxiliary(control_.get());
  }
  if (!options_.link_path.empty() && !ReplaceSymlink(pty_.slave_path, options_.link_path)) {
    throw std::runtime_error("cannot create the link " + options_.link_path);
  }
  // Published after the link exists, because the file's port= entry names the link whenever one is
  // configured.
  PublishAdapter(true);
}

Simulator::~Simulator() {
  if (!options_.link_path.empty()) unlink(options_.link_path.c_str());
  if (!options_.adapter_path.empty()) unlink(options_.adapter_path.c_str());
}

std::string Simulator::port_path() const {
  return options_.link_path.empty() ? pty_.slave_path : options_.link_path;
}

void Simulator::PublishAdapter(bool present) {
  if (options_.adapter_path.empty()) return;
  if (!present) {
    unlink(options_.adapter_path.c_str());
    return;
  }
  // Written under a temporary name and then renamed, so a reader of the adapter file sees either
  // the old content or the complete new content, e.g. "serial=OR72A00117", "product=RM72xUSB",
  // "port=PATH".
  std::string temp = options_.adapter_path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << "serial=" << options_.usb_serial << "\nproduct=RM72xUSB\nport=" << port_path() << "\n";
  }
  std::rename(temp.c_str(), options_.adapter_path.c_str());
}

void Simulator::Run() {
  // The flag carries a caught power-cycle into the next pass so that PowerCycle runs inside the
  // try. An interrupt raised during the off time or the boot loader is therefore handled the same
  // way.
  bool power_cycle = false;
  for (;;) {
    try {
      if (power_cycle) {
        power_cycle = false;
        PowerCycle();
      }
      context_.state = DeviceState::kLoggedOut;
      Console(context_).Run();
    } catch (const LineInterrupt& interrupt) {
      if (interrupt.reason == Interrupt::kStop) break;
      power_cycle = true;
    }
  }
  if (!options_.dump_path.empty()) {
    std::string error;
    if (!WriteDump(options_.dump_path, &error)) std::fprintf(stderr, "rm72x-sim: %s\n", error.c_str());
  }
}

void Simulator::PowerCycle() {
  // Power goes off in this order: transfer ended, line unpowered, adapter file removed, then the
  // link removed. With replug, the line drops the terminal before its descriptor is closed.
  ++record_.power_cycles;
  context_.state = DeviceState::kOff;
  line_.SetTransferActive(false);
  line_.SetPowered(false);
  PublishAdapter(false);
  if (!options_.link_path.empty()) unlink(options_.link_path.c_str());
  if (options_.usb_replug) {
    // The adapter takes its terminal with it: whoever holds it open finds it gone.
    line_.SetTerminal(-1);
    ClosePty(pty_);
  }
  // Power stays off for next_off_time_, which is 1000 ms unless a power-cycle command chose
  // another value.
  line_.Sleep(next_off_time_);
  if (options_.usb_replug) {
    pty_ = OpenRawPty();
    line_.SetTerminal(pty_.master);
  }
  // The link is re-pointed at the slave path, which is new after a replug, before the adapter file
  // is republished with it.
  if (!options_.link_path.empty()) ReplaceSymlink(pty_.slave_path, options_.link_path);
  line_.SetPowered(true);
  PublishAdapter(true);
  BootLoader(context_).Run();
}

bool Simulator::WriteDump(const std::string& path, std::string* error) const {
  // The dump goes to a temporary file that is renamed over path, and a failure in either step
  // gives the same message.
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << DumpJson(store_, record_);
    if (!out) {
      if (error) *error = "cannot write " + path;
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

ControlReply Simulator::HandleControl(const std::string& command) {
  std::vector<std::string> words = Words(command);
  if (words.empty()) return Err("empty command");
  const std::string& verb = words[0];
  // need(n) is true when at least n arguments follow the verb; a verb that lacks its arguments
  // falls through to "unknown command".
  auto need = [&](std::size_t count) { return words.size() >= count + 1; };
  auto on_off = [&](bool& flag) -> ControlReply {
    if (!need(1) || (words[1] != "on" && words[1] != "off")) return Err("expected on or off");
    flag = words[1] == "on";
    return Ok();
  };
  if (verb == "quit") return {"OK", Interrupt::kStop};
  if (verb == "power-cycle") {
    int off_ms = 1000;
    // The off time is optional: "power-cycle 250" gives 250 ms, a negative value gives 0, no
    // argument gives 1000, and a non-number is refused.
    if (need(1) && !(std::istringstream(words[1]) >> off_ms)) return Err("bad off time");
    next_off_time_ = Millis(std::max(0, off_ms));
    return {"OK", Interrupt::kPowerCycle};
  }
  if (verb == "state") return Ok(DeviceStateName(context_.state));
  if (verb == "adapter") return Ok(line_.powered() ? "present" : "absent");
  if (verb == "port") return Ok(port_path());
  if (verb == "dump") {
    std::string path = need(1) ? words[1] : options_.dump_path;
    if (path.empty()) return Err("no dump file");
    std::string error;
    return WriteDump(path, &error) ? Ok(path) : Err(error);
  }
  if (verb == "get" && need(1)) {
    auto line = store_.ReadObject(words[1]);
    return line ? Ok(*line) : Err("no object " + words[1]);
  }
  if (verb == "set" && need(1)) {
    // Finds the object code after the verb in the raw command and keeps everything after the one
    // character that follows it, so inner spacing survives. For "set 301 a  b", the code is at 4,
    // at is 7 and the line is "a  b"; for "set 301" the line is empty.
    auto at = command.find(words[1], command.find(verb) + verb.size()) + words[1].size();
    std::string line = at < command.size() ? command.substr(at + 1) : std::string();
    StoreResult result = store_.WriteObject(words[1], line);
    return result == kStoreOk ? Ok() : Err("store answered " + std::to_string(result));
  }
  if (verb == "set-file" && need(3)) {
    auto field = store_.FindField(words[1]);
    if (!field || !field->field().is_file) return Err("no file field " + words[1]);
    std::string data;
    // Usage is set-file FIELD NAME SOURCE, where SOURCE is either @path for a file's bytes or a
    // size for PatternBytes.
    if (words[3].starts_with("@")) {
      std::ifstream in(words[3].substr(1), std::ios::binary);
      if (!in) return Err("cannot read " + words[3].substr(1));
      data.assign(std::istreambuf_iterator<char>(in), {});
    } else {
      std::size_t size = 0;
      if (!(std::istringstream(words[3]) >> size)) return Err("bad size");
      data = PatternBytes(size);
    }
    store_.SetFile(*field, StoredFile{words[2], std::move(data)});
    return Ok();
  }
  if (verb == "remove-file" && need(1)) {
    auto field = store_.FindField(words[1]);
    if (!field || !field->field().is_file) return Err("no file field " + words[1]);
    store_.RemoveFile(*field);
    return Ok();
  }
  if (verb == "set-error" && need(1)) {
    auto error = ParseInjectedError(words[1]);
    if (!error) return Err("expected OBJECT:N[:COUNT]");
    errors_.Add(*error);
    return Ok();
  }
  if (verb == "clear-errors") {
    errors_.Clear();
    return Ok();
  }
  if (verb == "silent") {
    // on_off edits a copy, so a bad argument reapplies the unchanged setting.
    bool silent = line_.silent();
    ControlReply reply = on_off(silent);
    line_.SetSilent(silent);
    return reply;
  }
  if (verb == "busy") return on_off(options_.device.busy);
  // PowerCycle reads usb_replug, so a change takes effect at the next power cycle.
  if (verb == "usb-replug") return on_off(options_.usb_replug);
  if (verb == "password" && need(1)) {
    store_.SetConsolePassword(words[1]);
    return Ok();
  }
  if (verb == "nak-blocks" && need(1)) {
    if (!(std::istringstream(words[1]) >> options_.device.faults.nak_blocks)) return Err("bad count");
    return Ok();
  }
  if (verb == "faults" && need(2)) {
    double corrupt = 0, drop = 0;
    if (!(std::istringstream(words[1]) >> corrupt) || !(std::istringstream(words[2]) >> drop)) return Err("bad rate");
    line_.SetFaultRates(corrupt, drop);
    if (words.size() > 3) {
      auto scope = ParseFaultScope(words[3]);
      if (!scope) return Err("expected transfer, console or all");
      line_.SetFaultScope(*scope);
    }
    return Ok();
  }
  return Err("unknown command: " + verb);
}

}  // namespace quillon::sim
