// SPDX-License-Identifier: GPL-3.0-or-later
#include "tlabelededit.h"

#include <QLabel>

namespace {
constexpr int LabelSpacing = 3;
}

TLabeledEdit::TLabeledEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_label{new QLabel(parent)} {
    m_label->setBuddy(this);
}

void TLabeledEdit::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    placeLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeLabel();
}

void TLabeledEdit::placeLabel() {
    // Both widgets share a parent, so the edit's position can be used directly. An edit at y 40
    // with a label 16 high puts the label at y 21.
    m_label->move(x(), y() - m_label->height() - LabelSpacing);
}
