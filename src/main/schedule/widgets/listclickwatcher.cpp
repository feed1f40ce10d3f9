// SPDX-License-Identifier: GPL-3.0-or-later
#include "listclickwatcher.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace announcer {

ListClickWatcher::ListClickWatcher(QAbstractItemView* view)
    : QObject(view)
    , m_viewport{view->viewport()} {
    view->viewport()->installEventFilter(this);
}

bool ListClickWatcher::eventFilter(QObject* watched, QEvent* event) {
    // Only the address is compared: the filter still runs while the view is
    // being destroyed (its viewport goes inside ~QWidget), when the view can
    // no longer be called.
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_leftPressed = true;
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_leftPressed) {
            m_leftPressed = false;
            // After the view has handled the release, like the list's own click.
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT clicked(); }, Qt::QueuedConnection);
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace announcer
