#pragma once
// A device console in memory on a ScriptedLink: objects by code, voice files by field address, scripted
// error replies, and YModem transfers through the peers of ymodem_peer.h.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scripted_link.h"
#include "ymodem_peer.h"

namespace quillon::test {

class FakeConsoleDevice {
 public:
  explicit FakeConsoleDevice(ScriptedLink& link) : link_(link) {
    link_.onWrite = [this](const std::string& w) { OnWrite(w); };
  }

  std::map<std::string, std::string> objects;  // object code -> device line
  struct StoredFile {
    std::string name;
    std::string content;
  };
  std::map<std::string, StoredFile> files;  // field address -> file
  // "geto 7" -> replies to use instead of the normal answer, one per command ("" = silence).
  std::map<std::string, std::deque<std::string>> overrides;
  std::vector<std::string> commands;  // "geto 7", "seto 7 ...", "getp 701" ...

 private:
  void Reply(const std::string& text) { link_.Deliver(text, 5, 7); }

  void OnWrite(const std::string& w) {
    if (receiver_ && receiver_->OnWrite(w)) {
      if (receiver_->ended) {
        files[address_] = {receiver_->headerName.substr(0, receiver_->headerName.rfind('.')) + ".ktm", Joined()};
        receiver_.reset();
      }
      return;
    }
    if (sender_ && sender_->OnWrite(w)) {
      if (sender_->finished) sender_.reset();
      return;
    }
    if (w.size() < 2 || w[0] != ' ') return;
    std::string text = w.substr(1);
    if (!text.empty() && text.back() == ' ') text.pop_back();
    commands.push_back(text);
    const std::string verb = text.substr(0, text.find(' '));
    const std::string rest = text.find(' ') == std::string::npos ? "" : text.substr(text.find(' ') + 1);
    const std::string address = rest.substr(0, rest.find(' '));
    auto scripted = overrides.find(verb + " " + address);
    if (scripted != overrides.end() && !scripted->second.empty()) {
      const std::string reply = scripted->second.front();
      scripted->second.pop_front();
      if (!reply.empty()) Reply(reply);
      return;
    }
    if (verb == "geto") {
      auto found = objects.find(address);
      Reply(found == objects.end() ? "ERR 2\r\n#" : found->second + " OK\r\n#");
    } else if (verb == "seto") {
      // A seto line leaves the file fields out; the device keeps them (here: last in the line).
      std::string& line = objects[address];
      const std::size_t file = line.find('{');
      const std::string files = file == std::string::npos ? std::string() : " " + line.substr(file);
      line = rest.size() > address.size() ? rest.substr(address.size() + 1) : "";
      while (!line.empty() && line.back() == ' ') line.pop_back();
      line += files;
      Reply("OK\r\n#");
    } else if (verb == "getp") {
      auto found = files.find(address);
      Reply((found == files.end() ? std::string("{}") : "{1:" + found->second.name + ":0}") + " OK\r\n#");
    } else if (verb == "del") {
      files.erase(address);
      Reply("OK\r\n#");
    } else if (verb == "ul") {
      address_ = address;
      receiver_ = std::make_unique<DeviceReceiver>(link_);
      Reply("C");
    } else if (verb == "dl") {
      auto found = files.find(address);
      if (found == files.end()) {
        Reply("-\r\nOK\r\n#");
      } else {
        sender_ = std::make_unique<DeviceSender>(link_, found->second.name, found->second.content);
        Reply("START\r\n");
      }
    }
  }

  std::string Joined() const {
    std::string all;
    for (const std::string& block : receiver_->blocks) all += block;
    return all.substr(0, std::stoul(receiver_->headerSize));
  }

  ScriptedLink& link_;
  std::unique_ptr<DeviceReceiver> receiver_;
  std::unique_ptr<DeviceSender> sender_;
  std::string address_;
};

}  // namespace quillon::test
