// SPDX-License-Identifier: GPL-3.0-or-later
#include "startuptimeline.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLoggingCategory>
#include <QObject>

namespace announcer::StartupTimeline {

namespace {

Q_LOGGING_CATEGORY(lcStartup, "announcer.startup", QtInfoMsg)

// Started while the program's static objects are made, before main.
const QElapsedTimer g_sinceStart = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
}();

//! Marks the first paint of the widget it watches, then goes.
class FirstPaintWatch final : public QObject {
public:
    explicit FirstPaintWatch(QObject* window)
        : QObject(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            mark("first paint");
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void mark(const char* what) {
    if (!lcStartup().isDebugEnabled())
        return;
    static qint64 previous = 0;
    const qint64 now = g_sinceStart.nsecsElapsed();
    qCDebug(lcStartup, "%7.1f ms (+%6.1f) %s", double(now) / 1e6, double(now - previous) / 1e6,
            what);
    previous = now;
}

void markFirstPaint(QObject* window) {
    if (lcStartup().isDebugEnabled())
        new FirstPaintWatch(window);
}

} // namespace announcer::StartupTimeline
