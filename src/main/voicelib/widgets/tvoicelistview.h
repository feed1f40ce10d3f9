#pragma once

#include "voicecatalogue.h"

#include <QListView>

namespace announcer {

class TVoiceListModel;

//! The grouped icon list of the voice library: each group is a titled header
//! row across the full width, followed by its entries as 32 by 32 icons with
//! their captions beneath, arranged anew whenever the view is resized. No
//! sorting, no in-place renaming, one selection at a time.
//!
//! A double-click on an entry, or Enter while an entry is selected, emits
//! DblClick(); a double-click on empty space or on a header does nothing.
class TVoiceListView : public QListView {
    Q_OBJECT
public:
    explicit TVoiceListView(QWidget* parent = nullptr);
    ~TVoiceListView() override;

    //! Replaces the whole list with catalogue in one step; the view is drawn
    //! once, afterwards. Nothing of the previous list survives.
    void LoadCatalogue(VoiceCatalogue catalogue);
    //! The list shown.
    [[nodiscard]] const VoiceCatalogue& Catalogue() const noexcept;

    //! The selected entry, or nullptr when none is selected.
    [[nodiscard]] const VoiceItem* SelectedItem() const;
    //! The model index of entry item (an index into Catalogue().Items).
    [[nodiscard]] QModelIndex IndexOfItem(qsizetype item) const;
    //! The model index of the header row of group.
    [[nodiscard]] QModelIndex IndexOfGroup(qsizetype group) const;

Q_SIGNALS:
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    //! Home and End go to the first and last entry, past the header rows.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    TVoiceListModel* m_model{nullptr};
};

} // namespace announcer
