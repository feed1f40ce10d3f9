/*
 * Reports a left click anywhere in a view's viewport, beside the rows as well as on them, by
 * filtering the viewport's events: a left press is noted, and the next left release emits Clicked.
 */
#include "tlistclickwatcher.h"

#include <QAbstractItemView>
#include <QMouseEvent>

TListClickWatcher::TListClickWatcher(QAbstractItemView* view)
    : QObject(view)
    , m_view{view} {
    view->viewport()->installEventFilter(this);
}

bool TListClickWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view->viewport())
        return false;
    switch (event->type()) {
    // The second press of a double click arrives as its own event type; without it the second
    // release would not count.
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
                this, [this] { Q_EMIT Clicked(); }, Qt::QueuedConnection);
        }
        break;
    }
    default:
        break;
    }
    // The event goes on to the view, which handles it as usual.
    return false;
}
