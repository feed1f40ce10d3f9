// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace announcer {

//! A sound output as the program names it, in the names the media engine has
//! always used (so that a choice saved by an older version still holds):
//! - "auto" (or nothing): the system's default output;
//! - "pulse/<sink>": a sink of the sound server; "pipewire/<node>" names the
//!   same server's sink;
//! - "alsa/<device>": an ALSA device ("alsa" alone: ALSA's default);
//! - anything else ("jack", "oss/...", a prefix alone) names no output that
//!   is played on here: the default plays.
class OutputName {
public:
    enum class Kind { Default, ServerSink, AlsaDevice, Unknown };

    static constexpr char DefaultName[] = "auto";

    [[nodiscard]] static OutputName parse(std::string_view name);
    //! The name of a sound server's sink, and of an ALSA device.
    [[nodiscard]] static std::string ofServerSink(std::string_view sink);
    [[nodiscard]] static std::string ofAlsaDevice(std::string_view device);

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    //! The sink's or the ALSA device's own name; empty for the default.
    [[nodiscard]] const std::string& device() const noexcept { return m_device; }

    //! The index of the sound card an ALSA device name is on ("hw:1",
    //! "plughw:1,0", "front:CARD=PCH,DEV=0", "sysdefault:CARD=1"), -1 for a
    //! name that names no card (a plug-in such as "dmix" or "lavrate").
    //! Card ids are looked up with ALSA, which reads the kernel's list.
    [[nodiscard]] static int alsaCard(std::string_view device);

private:
    Kind m_kind{Kind::Default};
    std::string m_device;
};

} // namespace announcer
