#pragma once
// The program's side of a YModem transfer, scripted for tests: a sender and a receiver that count what
// the device did (refusals, repeats) so that tests can check it.

#include <string>
#include <vector>

#include "sim_process.h"

namespace quillon::sim::testing {

struct ClientSendOptions {
  bool long_blocks = true;
  int max_refusals = 10;  // per block, as the program gives up after ten NAKs
};

struct ClientSendResult {
  bool ok = false;
  bool gave_up = false;    // too many refusals: CAN CAN sent
  bool cancelled = false;  // the device sent CAN
  int refusals = 0;        // NAKs of data and header blocks
};

// Waits for the device's "C", then sends one file and closes the batch.
ClientSendResult ClientSend(SimProcess& sim, const std::string& name, const std::string& data,
                            ClientSendOptions options = {});

struct ClientReceiveResult {
  bool ok = false;
  std::string name;
  std::string data;
  std::vector<int> block_numbers;  // every data block received intact, repeats included
  std::vector<int> block_sizes;
  int repeats = 0;
  int damaged = 0;  // blocks refused for a bad CRC, number or a missing byte
  std::string first_block_raw;
};

// Sends "C" and receives one file.
ClientReceiveResult ClientReceive(SimProcess& sim);

}  // namespace quillon::sim::testing
