// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QMetaObject>

#include <utility>

namespace announcer {

class VoiceListView;

//! What assistive technology sees of the voice list: a list whose children
//! are the rows on screen (group headers and entries), made on demand. A
//! catalogue of a few hundred thousand clips would otherwise cost the GUI
//! thread an accessible object per row, and a reply naming every one of
//! them, each time a screen reader asks for the list's children.
//!
//! The focused and selected entries are reported through their own row
//! objects (RowInterface), so they reach the screen reader wherever they are.
//! Row objects live until the rows are laid out anew (a rebuild, a filter).
class VoiceListAccessible : public QAccessibleWidget {
public:
    explicit VoiceListAccessible(VoiceListView* view);
    ~VoiceListAccessible() override;
    VoiceListAccessible(const VoiceListAccessible&) = delete;
    VoiceListAccessible& operator=(const VoiceListAccessible&) = delete;

    //! Installs the factory that gives every VoiceListView this interface;
    //! call before the first view is made (repeated calls do nothing).
    static void installFactory();

    //! The row object of a model row, made on first use, or nullptr.
    [[nodiscard]] QAccessibleInterface* rowInterface(int row) const;

    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface* child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override;
    [[nodiscard]] QAccessibleInterface* focusChild() const override;

private:
    [[nodiscard]] VoiceListView* view() const;
    //! The model rows shown in the viewport: [first, end).
    [[nodiscard]] std::pair<int, int> visibleRows() const;
    //! Drops every row object (the rows they stood for are gone).
    void dropRows();

    mutable QHash<int, QAccessible::Id> m_rows;
    QMetaObject::Connection m_reset;
};

} // namespace announcer
