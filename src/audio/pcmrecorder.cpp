// SPDX-License-Identifier: GPL-3.0-or-later
#include "pcmrecorder.h"

#include "alsacapture.h"
#include "pulsecapture.h"

#include <cstdint>

#include <sys/eventfd.h>
#include <unistd.h>

namespace announcer {

namespace {

// How much one read takes at most.
constexpr std::size_t ReadFrames = 4096;
// How long a wait for samples lasts before the input is looked at again.
constexpr int WaitMs = 200;

} // namespace

PcmRecorder::PcmRecorder(Options options)
    : m_options{std::move(options)}
    , m_wakeFd{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)} {}

PcmRecorder::~PcmRecorder() {
    stop();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void PcmRecorder::start(const PcmFormat& format, Callbacks callbacks) {
    stop();
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
    m_quit = false;
    m_thread =
        std::thread([this, format, callbacks = std::move(callbacks)] { run(format, callbacks); });
}

void PcmRecorder::stop() {
    if (!m_thread.joinable())
        return;
    m_quit = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    m_thread.join();
}

PcmCapture* PcmRecorder::openInput(const std::vector<PcmCapture*>& inputs, const PcmFormat& format,
                                   PcmCapture::Failure& failure) {
    failure = PcmCapture::Failure::NoSource;
    for (PcmCapture* input : inputs) {
        input->open(format);
        while (input->status() == PcmCapture::Status::Opening && !m_quit)
            input->wait(m_wakeFd, -1);
        if (m_quit)
            return nullptr;
        if (input->status() == PcmCapture::Status::Ready)
            return input;
        failure = input->failure();
        if (failure != PcmCapture::Failure::NoServer)
            return nullptr;
    }
    return nullptr;
}

void PcmRecorder::run(PcmFormat format, const Callbacks& callbacks) {
    PulseCapture pulse(m_options.streamName, m_options.log);
    AlsaCapture alsa(m_options.log);
    std::vector<PcmCapture*> inputs{&pulse, &alsa};
    if (!m_options.captures.empty()) {
        inputs.clear();
        for (const std::shared_ptr<PcmCapture>& capture : m_options.captures)
            inputs.push_back(capture.get());
    }
    PcmCapture::Failure failure = PcmCapture::Failure::None;
    PcmCapture* input = openInput(inputs, format, failure);
    if (!input) {
        if (!m_quit && callbacks.onFailed)
            callbacks.onFailed(
                failure == PcmCapture::Failure::NoServer ? PcmCapture::Failure::NoSource : failure);
        return;
    }
    if (callbacks.onStarted)
        callbacks.onStarted(input->source());
    std::vector<std::uint8_t> buffer(ReadFrames * format.frameBytes());
    while (!m_quit) {
        if (const std::size_t got = input->read(buffer.data(), ReadFrames); got > 0) {
            if (callbacks.onFrames)
                callbacks.onFrames(buffer.data(), got);
            continue;
        }
        if (input->status() != PcmCapture::Status::Ready) {
            if (callbacks.onFailed)
                callbacks.onFailed(PcmCapture::Failure::Lost);
            break;
        }
        input->wait(m_wakeFd, WaitMs);
    }
    input->close();
}

} // namespace announcer
