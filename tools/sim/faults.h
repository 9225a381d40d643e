#pragma once
// Misbehaviour on request. Every random choice comes from one seeded generator so that a run with the
// same options and the same traffic misbehaves the same way.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::sim {

struct TransferFaults {
  double corrupt_rate = 0.0;  // per byte, both directions, only during YModem transfers
  double drop_rate = 0.0;
  int nak_blocks = 0;     // the receiver refuses the first N blocks of every transfer
  int repeat_blocks = 0;  // the sender sends each of the first N data blocks twice
  // The first sending of data block N (counted from 1, not wrapped at 256) of every download loses its
  // header byte, so the receiver meets the block number first.
  int lose_header_block = 0;
  // The receiver's ACK of the closing empty block 0 of every upload is lost; the console reply follows.
  bool lose_last_ack = false;
};

class FaultDice {
 public:
  explicit FaultDice(std::uint32_t seed) : rng_(seed) {}
  bool Chance(double probability);
  // A byte that differs from `byte` in at least one bit.
  std::uint8_t Corrupt(std::uint8_t byte);
  int Uniform(int low, int high);

 private:
  std::mt19937 rng_;
};

// "--err OBJECT:N[:COUNT]": commands addressing OBJECT (an object code or a field address) answer
// "ERR N", COUNT times or for ever.
struct InjectedError {
  std::string object;
  int code = 0;
  int remaining = -1;  // -1: for ever
};

std::optional<InjectedError> ParseInjectedError(std::string_view text);

class ErrorTable {
 public:
  void Add(InjectedError error);
  void Clear() { errors_.clear(); }
  // The error to answer for `object` now, if any; counts one use.
  std::optional<int> Take(std::string_view object);

 private:
  std::vector<InjectedError> errors_;
};

}  // namespace quillon::sim
