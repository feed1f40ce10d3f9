// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAbstractItemView;

namespace announcer {

//! The click of a list: Clicked() follows a click of the left button
//! anywhere in the list's viewport, on a row or on empty space, once the view
//! has updated its selection (a press on empty space clears it). A selection
//! moved with the keyboard gives no click. The watcher is a child of the view.
class ListClickWatcher : public QObject {
    Q_OBJECT
public:
    explicit ListClickWatcher(QAbstractItemView* view);

Q_SIGNALS:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    //! The watched viewport, never called through: compared by address only.
    const QObject* m_viewport{};
    bool m_leftPressed{false};
};

} // namespace announcer
