/*
 * Plays mono 16-bit samples through pcaudiolib, one utterance at a time: Begin opens the device,
 * Write feeds it and End closes it. While m_open is false, Write and End do nothing, so a device
 * that fails to open just means silence.
 */
#include "audiodevicesink.h"

#include <pcaudiolib/audio.h>

TAudioDeviceSink::TAudioDeviceSink()
    : m_device{nullptr, &audio_object_destroy} {}

TAudioDeviceSink::~TAudioDeviceSink() {
    End();
}

void TAudioDeviceSink::Begin(int sampleRate) {
    End();
    // The device object is kept from one utterance to the next; if making it failed, the next
    // Begin tries again.
    if (!m_device)
        m_device.reset(create_audio_device_object(nullptr, "announcer", "Speech"));
    if (!m_device)
        return;
    m_open = audio_object_open(m_device.get(), AUDIO_OBJECT_FORMAT_S16LE,
                               static_cast<std::uint32_t>(sampleRate), 1) == 0;
}

void TAudioDeviceSink::Write(std::span<const std::int16_t> samples) {
    if (m_open && !samples.empty() &&
        audio_object_write(m_device.get(), samples.data(), samples.size_bytes()) != 0) {
        // The device went away mid-utterance: drop the rest of it.
        audio_object_close(m_device.get());
        m_open = false;
    }
}

void TAudioDeviceSink::End() {
    if (!m_open)
        return;
    // Draining waits until the samples already queued have been played, which closing at once
    // could cut off.
    audio_object_drain(m_device.get());
    audio_object_close(m_device.get());
    m_open = false;
}
