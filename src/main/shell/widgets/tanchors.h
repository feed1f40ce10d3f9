// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace announcer {

//! Keeps child widgets at fixed distances from the edges of their parent, the
//! way anchored controls behave: a widget held by both opposite edges
//! stretches with the parent, a widget held by one edge keeps its distance
//! from that edge and its size.
//!
//! Anchor() captures the widget's geometry and its parent's size as they are
//! at that moment (the designed layout); later resizes of the parent re-place
//! the widget from that record.
class TAnchors : public QObject {
    Q_OBJECT
public:
    explicit TAnchors(QObject* parent = nullptr);

    //! Holds w by the given edges of its parent. Call after w has its
    //! designed geometry and its parent its designed size.
    void anchor(QWidget* w, Qt::Edges edges);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QWidget* widget;
        Qt::Edges edges;
        QRect designed;
        QSize parentDesigned;
    };

    void place(const Entry& entry) const;

    QList<Entry> m_entries;
};

} // namespace announcer
