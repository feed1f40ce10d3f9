// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "voicecatalogue.h"

#include <QListView>

#include <memory>

class QLabel;

namespace announcer {

class VoiceListModel;

//! The grouped icon list of the voice library: each group is a titled header
//! row across the full width, followed by its entries as 32 by 32 icons with
//! their captions beneath, arranged anew whenever the view is resized. No
//! sorting, no in-place renaming, one selection at a time.
//!
//! A double-click on an entry, or Enter while an entry is selected, emits
//! DblClick(); a double-click on empty space or on a header does nothing.
//!
//! Typing (an input method's text too) filters the list to the entries whose
//! caption contains the typed text, regardless of case; groups left without
//! an entry are hidden, the first match is selected so that Enter plays it,
//! Backspace takes a character back and Esc clears the filter. A bar at the
//! list's foot shows what was typed. The entry whose target plays is marked.
class VoiceListView : public QListView {
    Q_OBJECT
public:
    explicit VoiceListView(QWidget* parent = nullptr);
    ~VoiceListView() override;

    //! Replaces the whole list with catalogue in one step; the view is drawn
    //! once, afterwards. Nothing of the previous list survives. The view
    //! shares the catalogue with whoever built it (nullptr shows none).
    void loadCatalogue(std::shared_ptr<const VoiceCatalogue> catalogue);
    //! The list shown.
    [[nodiscard]] const VoiceCatalogue& catalogue() const noexcept;

    //! The selected entry, or nullptr when none is selected.
    [[nodiscard]] const VoiceItem* selectedItem() const;
    //! The model index of entry item (an index into Catalogue().Items).
    [[nodiscard]] QModelIndex indexOfItem(qsizetype item) const;
    //! The model index of the header row of group.
    [[nodiscard]] QModelIndex indexOfGroup(qsizetype group) const;

    //! Shows only the entries whose caption contains text; empty shows all.
    //! The filter stays when the catalogue is loaded anew.
    void setFilterText(const QString& text);
    [[nodiscard]] QString filterText() const;

    //! Marks the entry whose target is path (either separator), the first
    //! such; empty marks none.
    void setPlayingTarget(const QString& path);
    //! The marked entry, or nullptr.
    [[nodiscard]] const VoiceItem* playingItem() const;

Q_SIGNALS:
    void dblClick();

protected:
    bool event(QEvent* event) override;
    //! The focused and selected entry are reported to assistive technology
    //! by their own row objects (the list's children are the rows on screen).
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void resizeEvent(QResizeEvent* event) override;
    //! Home and End go to the first and last entry, past the header rows.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void showFilter();
    void placeFilterBar();

    VoiceListModel* m_model{nullptr};
    QLabel* m_filterBar{nullptr};
    //! Text the input method is composing, not yet committed.
    QString m_preedit;
};

} // namespace announcer
