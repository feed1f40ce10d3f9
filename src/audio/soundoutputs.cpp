// SPDX-License-Identifier: GPL-3.0-or-later
#include "soundoutputs.h"

#include "outputname.h"

#include <alsa/asoundlib.h>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

namespace announcer::SoundOutputs {

namespace {

using Clock = std::chrono::steady_clock;

// ALSA's plug-ins and aliases, which are not devices of their own.
constexpr std::array<std::string_view, 22> AlsaPlugins{
    "default",   "null",   "pulse",     "pipewire",   "jack",     "oss",  "lavrate", "samplerate",
    "speexrate", "upmix",  "vdownmix",  "a52",        "speex",    "dmix", "dsnoop",  "plug",
    "hw",        "plughw", "usbstream", "sysdefault", "surround", "front"};
// The devices of a card that are outputs of their own.
constexpr std::array<std::string_view, 3> CardOutputs{"sysdefault", "hdmi", "iec958"};

// Gives the part before the first colon: "hdmi" for "hdmi:CARD=PCH,DEV=0". A name without a colon
// comes back whole, because substr() takes npos as the end.
std::string_view prefix(std::string_view device) {
    return device.substr(0, device.find(':'));
}

// The whole text must be a number: "1" gives 1, "1x" gives -1. resolve() looks only for cards from
// 0 up, so a sink with -1 is never matched by its card.
int cardProperty(const pa_proplist* properties) {
    const char* card = pa_proplist_gets(properties, "alsa.card");
    if (!card)
        return -1;
    char* end = nullptr;
    const long index = std::strtol(card, &end, 10);
    return end && *end == '\0' && index >= 0 ? int(index) : -1;
}

// Lives on listServer()'s stack and is filled by the sink callback, which gets its address.
struct ServerQuery {
    List result;
    bool done{false};
};

//! The server's sinks; false when no server answered (no list).
bool listServer(int timeoutMs, const AudioLog& log, List& result) {
    // Declared before the context's owner, so that it is destroyed after it: the context needs the
    // loop's API while it disconnects.
    const std::unique_ptr<pa_mainloop, void (*)(pa_mainloop*)> loop{pa_mainloop_new(),
                                                                    &pa_mainloop_free};
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop.get()), "announcer");
    if (!context)
        return false;
    const std::unique_ptr<pa_context, void (*)(pa_context*)> owner{context, [](pa_context* c) {
                                                                       pa_context_disconnect(c);
                                                                       pa_context_unref(c);
                                                                   }};
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        return false;
    // One time limit covers connecting and listing together, so a slow connection leaves less for
    // the list.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Runs the loop once, sleeping no longer than the time left. It returns false when that time
    // is up or the loop fails, which ends both waits below.
    const auto iterate = [&] {
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        return pa_mainloop_prepare(loop.get(), int(left)) >= 0 &&
               pa_mainloop_poll(loop.get()) >= 0 && pa_mainloop_dispatch(loop.get()) >= 0;
    };
    while (pa_context_get_state(context) != PA_CONTEXT_READY) {
        // A connection that fails outright counts as no server, and list() then turns to ALSA.
        // Running out of time below is treated differently.
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
            return false;
        if (!iterate()) {
            logInfo(log, "The sound server does not answer: no list of its sinks");
            return true; // a server is there: no ALSA list in its place
        }
    }
    ServerQuery query;
    pa_operation* operation = pa_context_get_sink_info_list(
        context,
        [](pa_context*, const pa_sink_info* sink, int eol, void* data) {
            auto* q = static_cast<ServerQuery*>(data);
            // Called once for each sink and a last time with eol set, above zero at the end of the
            // list and below zero on an error. Either way the wait is over.
            if (eol != 0 || !sink) {
                q->done = true;
                return;
            }
            Output output;
            output.name = OutputName::ofServerSink(sink->name);
            output.description = sink->description ? sink->description : sink->name;
            output.card = cardProperty(sink->proplist);
            // resolve() compares this with an ALSA name to tell a digital output from an analogue
            // one on the same card.
            if (const char* device = pa_proplist_gets(sink->proplist, "device.string"))
                output.cardDevice = device;
            q->result.outputs.push_back(std::move(output));
        },
        &query);
    if (operation)
        pa_operation_unref(operation);
    // If time runs out here, the sinks received so far are returned as the server's list.
    while (operation && !query.done && iterate()) {
    }
    result = std::move(query.result);
    result.fromServer = true;
    return true;
}

// Names with a card pass only if their kind is in CardOutputs, so "hdmi:CARD=PCH,DEV=0" is kept
// and "plughw:CARD=PCH,DEV=0" is not, which avoids listing one device many times. Names without a
// card pass unless they are in AlsaPlugins, which keeps devices defined in the user's own ALSA
// configuration.
bool isCardOutput(std::string_view name) {
    if (name.find("CARD=") == std::string_view::npos)
        return std::find(AlsaPlugins.begin(), AlsaPlugins.end(), prefix(name)) == AlsaPlugins.end();
    return std::find(CardOutputs.begin(), CardOutputs.end(), prefix(name)) != CardOutputs.end();
}

List listAlsa() {
    List result;
    void** hints = nullptr;
    // An error gives an empty list rather than a failure.
    if (snd_device_name_hint(-1, "pcm", &hints) < 0)
        return result;
    for (void** hint = hints; *hint; ++hint) {
        // ALSA allocates each hint string with malloc and leaves it to the caller, hence free() as
        // the deleter. A hint that is absent comes back as null.
        const std::unique_ptr<char, void (*)(void*)> name{snd_device_name_get_hint(*hint, "NAME"),
                                                          &std::free};
        const std::unique_ptr<char, void (*)(void*)> description{
            snd_device_name_get_hint(*hint, "DESC"), &std::free};
        const std::unique_ptr<char, void (*)(void*)> direction{
            snd_device_name_get_hint(*hint, "IOID"), &std::free};
        // ALSA leaves out the direction of a device that both plays and records, so null counts as
        // an output and only "Input" is dropped.
        if (!name || (direction && std::string_view(direction.get()) == "Input") ||
            !isCardOutput(name.get()))
            continue;
        Output output;
        output.name = OutputName::ofAlsaDevice(name.get());
        std::string text = description ? description.get() : name.get();
        // ALSA's descriptions can span several lines, of which only the first is kept; without a
        // line break the whole text stays.
        output.description = text.substr(0, text.find('\n'));
        output.card = OutputName::alsaCard(name.get());
        output.cardDevice = name.get();
        result.outputs.push_back(std::move(output));
    }
    snd_device_name_free_hint(hints);
    return result;
}

bool isDigital(std::string_view device) {
    const std::string_view kind = prefix(device);
    return kind == "hdmi" || kind == "iec958";
}

} // namespace

// ALSA is asked only when no server could be reached. A server that is there but silent, or has no
// sinks, gives an empty list instead.
List list(int timeoutMs, const AudioLog& log) {
    List result;
    if (listServer(timeoutMs, log, result))
        return result;
    return listAlsa();
}

// Finds the listed output that a stored name now stands for, from the strictest match to the
// loosest: the name itself, then the default for ALSA's plug-ins, then an output on the same card.
// An empty result means that nothing fits.
std::string resolve(std::string_view name, const List& list) {
    const OutputName parsed = OutputName::parse(name);
    const auto listed = [&list](std::string_view wanted) {
        return std::any_of(list.outputs.begin(), list.outputs.end(),
                           [wanted](const Output& o) { return o.name == wanted; });
    };
    switch (parsed.kind()) {
    case OutputName::Kind::Default:
        return OutputName::DefaultName;
    case OutputName::Kind::Unknown:
        return {};
    case OutputName::Kind::ServerSink: {
        // The name is built again from its parsed device, so it is compared in the same form that
        // listServer() gives its outputs. A sink that is gone gets no substitute.
        const std::string sink = OutputName::ofServerSink(parsed.device());
        return listed(sink) ? sink : std::string();
    }
    case OutputName::Kind::AlsaDevice:
        break;
    }
    if (listed(name))
        return std::string(name);
    const std::string& device = parsed.device();
    // The card also links the two kinds of list: a stored ALSA name can lead to a server's sink,
    // since listServer() records the card number of each sink that has one.
    const int card = OutputName::alsaCard(device);
    if (card < 0) {
        // ALSA's default and its plug-ins play on the default.
        const bool plugin =
            std::find(AlsaPlugins.begin(), AlsaPlugins.end(), prefix(device)) != AlsaPlugins.end();
        return device.empty() || plugin ? OutputName::DefaultName : std::string();
    }
    // The same card, and on it the same kind of output (digital or not).
    const Output* found = nullptr;
    // The first output of the same kind on the card wins at once; failing that, the first one on
    // the card is used. For "hdmi:CARD=PCH,DEV=1", a card listed with an analogue and then an HDMI
    // output gives the HDMI one, and a card with only the analogue output gives that.
    for (const Output& output : list.outputs) {
        if (output.card != card)
            continue;
        if (isDigital(output.cardDevice) == isDigital(device))
            return output.name;
        if (!found)
            found = &output;
    }
    return found ? found->name : std::string();
}

} // namespace announcer::SoundOutputs
