// SPDX-License-Identifier: GPL-3.0-or-later
#include "outputname.h"

#include <alsa/asoundlib.h>

#include <charconv>

namespace announcer {

namespace {

// Turns a saved output name into a kind and a device, and builds such names again. parse() strips
// the prefix, and ofServerSink() and ofAlsaDevice() put one in front. alsaCard() works on the bare
// device name, without the "alsa/" prefix, and uses cardArgument() to cut out the card.
constexpr std::string_view ServerPrefixes[] = {"pulse/", "pipewire/"};
constexpr std::string_view AlsaPrefix = "alsa/";

//! The card part of "CARD=<id>" or of the first argument after ':'.
std::string_view cardArgument(std::string_view arguments) {
    std::string_view first;
    // An argument starting with "CARD=" wins wherever it stands: "DEV=0,CARD=PCH" gives "PCH".
    // Without one, a first argument that has no '=' counts, so "1,0" gives "1" and "DEV=0" gives
    // nothing.
    for (std::size_t from = 0; from <= arguments.size();) {
        std::size_t comma = arguments.find(',', from);
        if (comma == std::string_view::npos)
            comma = arguments.size();
        const std::string_view argument = arguments.substr(from, comma - from);
        if (argument.starts_with("CARD="))
            return argument.substr(5);
        if (from == 0 && argument.find('=') == std::string_view::npos)
            first = argument;
        from = comma + 1;
    }
    return first;
}

} // namespace

OutputName OutputName::parse(std::string_view name) {
    OutputName parsed;
    if (name.empty() || name == DefaultName)
        return parsed;
    if (name == AlsaPrefix.substr(0, AlsaPrefix.size() - 1)) {
        parsed.m_kind = Kind::AlsaDevice;
        return parsed;
    }
    for (const std::string_view prefix : ServerPrefixes) {
        // A prefix with nothing after it does not match and ends as Unknown.
        if (name.starts_with(prefix) && name.size() > prefix.size()) {
            parsed.m_kind = Kind::ServerSink;
            parsed.m_device = name.substr(prefix.size());
            return parsed;
        }
    }
    if (name.starts_with(AlsaPrefix) && name.size() > AlsaPrefix.size()) {
        parsed.m_kind = Kind::AlsaDevice;
        parsed.m_device = name.substr(AlsaPrefix.size());
        return parsed;
    }
    parsed.m_kind = Kind::Unknown;
    return parsed;
}

std::string OutputName::ofServerSink(std::string_view sink) {
    // Writes the first prefix, so a sink parsed from "pipewire/x" is named "pulse/x" here.
    return std::string(ServerPrefixes[0]) + std::string(sink);
}

std::string OutputName::ofAlsaDevice(std::string_view device) {
    return std::string(AlsaPrefix) + std::string(device);
}

int OutputName::alsaCard(std::string_view device) {
    const std::size_t colon = device.find(':');
    if (colon == std::string_view::npos)
        return -1;
    const std::string_view card = cardArgument(device.substr(colon + 1));
    if (card.empty())
        return -1;
    int index = -1;
    const auto [end, error] = std::from_chars(card.data(), card.data() + card.size(), index);
    // The number must fill the whole text: "1" is index 1, while an id such as "2nd" stops after
    // the digit and is looked up by name.
    if (error == std::errc() && end == card.data() + card.size())
        return index >= 0 ? index : -1;
    // A card's id ("PCH"): ALSA knows its index while the card is there.
    const std::string id(card);
    // The lookup needs a terminated string, which a view into the device name is not.
    const int found = snd_card_get_index(id.c_str());
    return found >= 0 ? found : -1;
}

} // namespace announcer
