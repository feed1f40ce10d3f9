// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the media engine module.
#include "exception.h"
#include "mediaenginemodule.h"
#include "mpvengine.h"

using namespace announcer;

// Builds an engine with no parent, so the caller owns it; a caught exception becomes a null
// return, with its text in error unless that is null.
extern "C" Q_DECL_EXPORT IMediaEngine* announcerCreateMediaEngine(const QVariantMap& options,
                                                                  QString* error) {
    // An extern "C" symbol carries no parameter types, so a signature differing from Factory must
    // fail here.
    static_assert(
        std::is_same_v<decltype(&announcerCreateMediaEngine), MediaEngineModule::Factory>);
    try {
        return new MpvEngine(MpvOptions::fromMap(options));
    } catch (const Exception& e) {
        if (error)
            *error = e.message();
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
    }
    return nullptr;
}
