// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop.h"

#include <QList>

namespace announcer {

//! Records every hand-over; answers with `accept`.
class FakeDesktop final : public IDesktop {
public:
    // Defaulted equality compares all four fields, so a test can check a whole recorded call at
    // once.
    struct Call {
        QString target;
        QString parameters;
        QString workingFolder;
        ShowMode show;
        bool operator==(const Call&) const = default;
    };

    // The call is recorded before accept is returned, so a refused hand-over appears in calls too.
    bool shellExecute(const QString& target, const QString& parameters,
                      const QString& workingFolder, ShowMode show) override {
        calls.append({target, parameters, workingFolder, show});
        return accept;
    }
    bool winExec(const QString& commandLine, ShowMode show) override {
        // The whole command line goes into target, unsplit, with parameters and workingFolder left
        // empty.
        calls.append({commandLine, {}, {}, show});
        return accept;
    }

    QList<Call> calls;
    bool accept{true};
};

} // namespace announcer
