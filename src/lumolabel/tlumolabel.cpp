// SPDX-License-Identifier: GPL-3.0-or-later
#include "tlumolabel.h"

#include "desktop.h"
#include "linktargets.h"

#include <QMouseEvent>

using namespace announcer;

namespace {

QColor toQColor(TColor color) {
    // clRed, 0x000000FF, gives red 255, green 0, blue 0. The top byte is ignored.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

} // namespace

TLumoLabel::TLumoLabel(QWidget* AOwner, IDesktop* desktop)
    : QLabel(AOwner)
    , m_FForm{AOwner}
    , m_desktop{desktop}
    , m_hint{QString::fromUtf8(LinkTargets::Home)} {
    if (AOwner)
        setFont(AOwner->font());
    // showColor() changes the palette's WindowText colour, so the text has to be drawn in that
    // role.
    setForegroundRole(QPalette::WindowText);
    showColor(clWhite);
    setCursor(Qt::PointingHandCursor);
}

void TLumoLabel::SetFColor(TColor AColor) {
    m_FColor = AColor;
    showColor(AColor);
}

void TLumoLabel::LabelMouseEnter() {
    if (m_design)
        return;
    showColor(clRed);
}

void TLumoLabel::LabelMouseLeave() {
    showColor(m_FColor);
}

void TLumoLabel::LabelClick() {
    if (m_hint.isEmpty() || !m_desktop)
        return;
    m_desktop->shellExecute(m_hint, {}, {}, IDesktop::ShowMode::Normal);
}

void TLumoLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    LabelMouseEnter();
}

void TLumoLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    LabelMouseLeave();
}

void TLumoLabel::mousePressEvent(QMouseEvent* event) {
    // A press of another button clears the flag, so a left release after it is no click.
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TLumoLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The press must have begun on this label and the release must lie within it; dragging off
    // before letting go cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        LabelClick();
}

// The second press of a double-click is no click of its own: the first
// press and release already opened the target.
void TLumoLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The release that ends the double-click finds the flag false and opens nothing.
    m_pressed = false;
    event->accept();
}

// Changes only the colour shown. The resting colour stays in m_FColor, which is how
// LabelMouseLeave() can bring it back after the red.
void TLumoLabel::showColor(TColor color) {
    m_shown = color;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, toQColor(color));
    setPalette(pal);
}
