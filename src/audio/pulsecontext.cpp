// SPDX-License-Identifier: GPL-3.0-or-later
#include "pulsecontext.h"

#include <pulse/context.h>
#include <pulse/error.h>

namespace announcer {

PulseContext::~PulseContext() {
    disconnect();
}

bool PulseContext::connect(std::string& why) {
    disconnect();
    m_context = pa_context_new(m_loop.api(), "announcer");
    if (m_context && pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0)
        return true;
    why = pa_strerror(m_context ? pa_context_errno(m_context) : PA_ERR_INTERNAL);
    return false;
}

void PulseContext::disconnect() {
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
}

bool PulseContext::good() const {
    return m_context && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context));
}

bool PulseContext::ready() const {
    return m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

std::string PulseContext::error() const {
    return pa_strerror(m_context ? pa_context_errno(m_context) : PA_ERR_CONNECTIONTERMINATED);
}

} // namespace announcer
