// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

namespace announcer {

class VoiceListView;

//! One row of the voice list as assistive technology sees it: an entry (a
//! list item named by its caption) or a group's header (a heading named by
//! the section). Made by VoiceListAccessible, which drops it when the list
//! is rebuilt.
class VoiceListItemAccessible : public QAccessibleInterface {
public:
    VoiceListItemAccessible(VoiceListView* view, int row);

    [[nodiscard]] int row() const noexcept { return m_row; }

    [[nodiscard]] bool isValid() const override;
    [[nodiscard]] QObject* object() const override;
    [[nodiscard]] QWindow* window() const override;
    [[nodiscard]] QAccessibleInterface* parent() const override;
    [[nodiscard]] QAccessibleInterface* child(int index) const override;
    [[nodiscard]] int childCount() const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override;
    [[nodiscard]] QAccessibleInterface* focusChild() const override;
    [[nodiscard]] QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    [[nodiscard]] QRect rect() const override;
    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QAccessible::State state() const override;

private:
    [[nodiscard]] bool isHeader() const;

    QPointer<VoiceListView> m_view;
    int m_row;
};

} // namespace announcer
