#pragma once
// What the tests against rm72x-sim share: its control socket and a small recording to send it.

#include <cstddef>
#include <string>

namespace quillon::test {

// Sends one command line to the simulator's control socket and returns its one-line answer
// ("no control" when nobody listens there).
std::string SimControl(const std::string& socketPath, const std::string& command);

// A mono 16-bit 8000 Hz WAV of the given number of samples, a saw tooth that the converter accepts.
std::string TestWav(std::size_t samples);

}  // namespace quillon::test
