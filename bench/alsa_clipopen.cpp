// SPDX-License-Identifier: GPL-3.0-or-later
// What an ALSA device costs a clip: the sound output opens the device when a
// clip starts and closes it once the clip is over. Prints the first
// look at the device of a process (it reads ALSA's configuration; the engine
// does this while loading), then the open (with its format set) a clip waits
// for at its start, and the close after it, each over RUNS tries.
//   alsa_clipopen [RUNS] [DEVICE]
// Run it with the configuration to measure, e.g. after sourcing
// bench/privatealsa.sh.
#include "alsaoutput.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace announcer;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Print(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %6.3f ms  min %6.3f  max %6.3f  (%zu runs)\n", what,
                ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const std::string device = argc > 2 ? argv[2] : AlsaOutput::DefaultDevice;
    auto start = Clock::now();
    if (!AlsaOutput::probe(device, {})) {
        std::fprintf(stderr, "no ALSA device %s\n", device.c_str());
        return 1;
    }
    std::printf("%-44s %6.3f ms\n", "first look (configuration read, open, close)",
                Ms(Clock::now() - start));
    std::vector<double> opens;
    std::vector<double> closes;
    AlsaOutput output(150'000, 20'000, {});
    for (int i = 0; i < runs; ++i) {
        start = Clock::now();
        output.open({PcmFormat::Sample::Float32, 44100, 2}, device);
        opens.push_back(Ms(Clock::now() - start));
        if (output.status() != PcmOutput::Status::Ready) {
            std::fprintf(stderr, "cannot open %s\n", device.c_str());
            return 1;
        }
        start = Clock::now();
        output.close();
        closes.push_back(Ms(Clock::now() - start));
    }
    Print("open at a clip's start (44.1 kHz stereo)", opens);
    Print("close after a clip", closes);
    return 0;
}
