// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audiolog.h"

#include <string>
#include <string_view>
#include <vector>

namespace announcer {

//! The sound outputs the machine offers, as people choose from them: the
//! sound server's sinks by their descriptions, or where no server runs
//! ALSA's devices on sound cards (not ALSA's plug-ins, such as rate
//! converters, which play on the default anyway).
namespace SoundOutputs {

struct Output {
    std::string name;        //!< an OutputName: "pulse/<sink>", "alsa/<device>"
    std::string description; //!< for people
    int card{-1};            //!< the ALSA sound card it plays on, -1: none known
    std::string cardDevice;  //!< the ALSA device of the card it plays on ("front:0", "hdmi:0,3")
};

struct List {
    std::vector<Output> outputs;
    bool fromServer{false}; //!< the sound server's sinks (else ALSA's devices)
};

//! Asks the sound server for its sinks, waiting timeoutMs at most for it;
//! without a server, ALSA's devices. A server that does not answer in time
//! gives an empty list.
[[nodiscard]] List list(int timeoutMs, const AudioLog& log = {});

//! The output of the list that the output named `name` plays on: its own
//! name when listed, OutputName::DefaultName for the default; an old ALSA
//! device name ("alsa/front:CARD=PCH,DEV=0") on a sound server is the sink
//! of that card. Empty when name's output is not there (the default plays).
[[nodiscard]] std::string resolve(std::string_view name, const List& list);

} // namespace SoundOutputs

} // namespace announcer
