// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace announcer {
class IDesktop;
} // namespace announcer

//! A Windows colour reference: red in the lowest byte, then green, then blue.
using TColor = quint32;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clBlue = 0x00FF0000;

//! A text label that behaves like a hyperlink: a hand pointer over it, red
//! while the pointer is over it, its resting colour otherwise, and a click
//! opens its hint text (the link target) through the desktop hand-over. The
//! hint is never shown as a tooltip.
class TLumoLabel : public QLabel {
    Q_OBJECT
public:
    //! AOwner's font is copied; desktop (not owned) opens the link on a click.
    TLumoLabel(QWidget* AOwner, announcer::IDesktop* desktop);

    //! Sets the resting colour and shows it at once, hovered or not.
    void SetFColor(TColor AColor);

    [[nodiscard]] TColor FColor() const noexcept { return m_FColor; }
    //! The colour currently shown.
    [[nodiscard]] TColor shownColor() const noexcept { return m_shown; }
    //! The link target.
    [[nodiscard]] const QString& Hint() const noexcept { return m_hint; }
    void SetHint(const QString& hint) { m_hint = hint; }
    //! True while the label is being edited in a visual designer.
    void setDesignState(bool design) { m_design = design; }

    void LabelMouseEnter();
    void LabelMouseLeave();
    void LabelClick();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void showColor(TColor color);

    QWidget* m_FForm{nullptr};
    announcer::IDesktop* m_desktop{nullptr};
    TColor m_FColor{clWhite};
    TColor m_shown{clWhite};
    QString m_hint;
    bool m_design{false};
    bool m_pressed{false};
};
