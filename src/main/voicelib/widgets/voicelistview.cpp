// SPDX-License-Identifier: GPL-3.0-or-later
#include "voicelistview.h"

#include "paths.h"
#include "voicelistaccessible.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>

#include <vector>

namespace announcer {

//! The rows of the view: every group's header row followed by its entries;
//! while a filter is set, only the entries whose caption contains it, and
//! only the headers of groups that keep an entry.
class VoiceListModel : public QAbstractListModel {
public:
    enum Roles { HeaderRole = Qt::UserRole + 1, PlayingRole };

    using QAbstractListModel::QAbstractListModel;

    void setCatalogue(std::shared_ptr<const VoiceCatalogue> catalogue) {
        m_catalogue = catalogue ? std::move(catalogue) : std::make_shared<const VoiceCatalogue>();
        m_playingItem = findTarget(m_playingTarget);
        rebuild();
    }

    void setFilter(const QString& filter) {
        if (filter == m_filter)
            return;
        m_filter = filter;
        rebuild();
    }
    [[nodiscard]] const QString& filter() const noexcept { return m_filter; }

    //! Marks the entry whose target is path (any separators) as playing.
    void setPlayingTarget(const QString& path) {
        const QString target = path.isEmpty() ? QString() : Paths::toFileSystem(path);
        if (target == m_playingTarget)
            return;
        m_playingTarget = target;
        const qsizetype before = m_playingItem;
        m_playingItem = findTarget(target);
        for (const qsizetype item : {before, m_playingItem})
            if (const QModelIndex i = indexOfItem(item); i.isValid())
                Q_EMIT dataChanged(i, i);
    }
    [[nodiscard]] qsizetype playingItem() const noexcept { return m_playingItem; }

    [[nodiscard]] const VoiceCatalogue& catalogue() const noexcept { return *m_catalogue; }

    //! The entry of row, or nullptr for a header row.
    [[nodiscard]] const VoiceItem* itemAt(const QModelIndex& index) const {
        if (!index.isValid() || index.model() != this || m_rows[size_t(index.row())] < 0)
            return nullptr;
        return &m_catalogue->Items[m_rows[size_t(index.row())]];
    }

    //! The row of entry item; invalid while the filter hides it.
    [[nodiscard]] QModelIndex indexOfItem(qsizetype item) const {
        if (item < 0 || size_t(item) >= m_itemRows.size() || m_itemRows[size_t(item)] < 0)
            return {};
        return index(m_itemRows[size_t(item)]);
    }

    [[nodiscard]] QModelIndex indexOfGroup(qsizetype group) const {
        if (group < 0 || size_t(group) >= m_groupRows.size() || m_groupRows[size_t(group)] < 0)
            return {};
        return index(m_groupRows[size_t(group)]);
    }

    //! The first (or last) entry shown, or an invalid index when none is.
    [[nodiscard]] QModelIndex firstItem(bool last = false) const {
        const auto row = [&](size_t i) { return last ? m_rows.size() - 1 - i : i; };
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[row(i)] >= 0)
                return index(int(row(i)));
        return {};
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || size_t(index.row()) >= m_rows.size())
            return {};
        const qsizetype row = m_rows[size_t(index.row())];
        if (row < 0) {
            if (role == Qt::DisplayRole)
                return m_catalogue->Groups[-row - 1].Header;
            if (role == HeaderRole)
                return true;
            return {};
        }
        const VoiceItem& item = m_catalogue->Items[row];
        const bool playing = row == m_playingItem;
        switch (role) {
        case Qt::DisplayRole:
            return item.Caption; // and no tooltip: the window's hints are off
        case Qt::DecorationRole:
            if (item.ImageIndex < 0)
                return {};
            return m_catalogue->Images.image(item.ImageIndex);
        case Qt::AccessibleDescriptionRole:
            return playing ? QVariant(QCoreApplication::translate("announcer::VoiceListView",
                                                                  "正在播放"))
                           : QVariant();
        case HeaderRole:
            return false;
        case PlayingRole:
            return playing;
        default:
            return {};
        }
    }

    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Header rows take no selection and no keyboard focus.
        if (m_rows[size_t(index.row())] < 0)
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    }

private:
    void rebuild() {
        beginResetModel();
        m_rows.clear();
        m_itemRows.assign(size_t(m_catalogue->Items.size()), -1);
        m_groupRows.assign(size_t(m_catalogue->Groups.size()), -1);
        m_rows.reserve(size_t(m_catalogue->Items.size() + m_catalogue->Groups.size()));
        for (qsizetype g = 0; g < m_catalogue->Groups.size(); ++g) {
            const size_t header = m_rows.size();
            m_rows.push_back(-(g + 1));
            for (const qsizetype item : m_catalogue->Groups[g].Items) {
                if (!m_filter.isEmpty() &&
                    !m_catalogue->Items[item].Caption.contains(m_filter, Qt::CaseInsensitive))
                    continue;
                m_itemRows[size_t(item)] = int(m_rows.size());
                m_rows.push_back(item);
            }
            if (!m_filter.isEmpty() && m_rows.size() == header + 1)
                m_rows.pop_back(); // a group with no match is hidden whole
            else
                m_groupRows[size_t(g)] = int(header);
        }
        endResetModel();
    }

    [[nodiscard]] qsizetype findTarget(const QString& target) const {
        if (target.isEmpty())
            return -1;
        for (qsizetype i = 0; i < m_catalogue->Items.size(); ++i)
            if (Paths::toFileSystem(m_catalogue->Items[i].Target) == target)
                return i;
        return -1;
    }

    std::shared_ptr<const VoiceCatalogue> m_catalogue{std::make_shared<const VoiceCatalogue>()};
    QString m_filter;
    QString m_playingTarget;
    qsizetype m_playingItem{-1};
    //! Per row: the entry's index, or -(group + 1) for a group's header row.
    std::vector<qsizetype> m_rows;
    //! Per entry and per group: its row, or -1 while the filter hides it.
    std::vector<int> m_itemRows;
    std::vector<int> m_groupRows;
};

namespace {

const QIcon& blankIcon() {
    static const QIcon blank = [] {
        QPixmap picture(TImageList::Size, TImageList::Size);
        picture.fill(Qt::transparent);
        return QIcon(picture);
    }();
    return blank;
}

//! Entries get one fixed cell: icon on top, up to two lines of caption below.
//! A header row claims the whole width of the viewport, so the arrangement
//! breaks the line before it and after it.
class VoiceListDelegate : public QStyledItemDelegate {
public:
    explicit VoiceListDelegate(QListView* view)
        : QStyledItemDelegate(view)
        , m_view{view} {}

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override {
        const int line = option.fontMetrics.lineSpacing();
        if (index.data(VoiceListModel::HeaderRole).toBool()) {
            const int width = m_view->viewport()->width() - 2 * m_view->spacing() - 1;
            return {std::max(width, 1), line + 10};
        }
        return {CellWidth, Margin + TImageList::Size + Margin + 2 * line + Margin};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!index.data(VoiceListModel::HeaderRole).toBool()) {
            QStyleOptionViewItem opt(option);
            initStyleOption(&opt, index);
            opt.decorationSize = QSize(TImageList::Size, TImageList::Size);
            opt.decorationPosition = QStyleOptionViewItem::Top;
            opt.displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
            opt.features |= QStyleOptionViewItem::WrapText;
            opt.textElideMode = Qt::ElideRight;
            // An entry without a picture keeps its caption where the others have theirs.
            if (!(opt.features & QStyleOptionViewItem::HasDecoration)) {
                opt.features |= QStyleOptionViewItem::HasDecoration;
                opt.icon = blankIcon();
            }
            const bool playing = index.data(VoiceListModel::PlayingRole).toBool();
            if (playing)
                opt.font.setBold(true);
            const QWidget* widget = option.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            if (playing) {
                // The entry that plays carries a play mark on its picture's corner.
                const int mark = 14;
                const QRect icon(opt.rect.center().x() + TImageList::Size / 2 - mark + 4,
                                 opt.rect.top() + Margin - 2, mark, mark);
                painter->save();
                painter->setRenderHint(QPainter::Antialiasing);
                painter->setPen(Qt::NoPen);
                painter->setBrush(opt.palette.color(QPalette::Highlight));
                painter->drawEllipse(icon);
                painter->setBrush(opt.palette.color(QPalette::HighlightedText));
                const QPointF c = QRectF(icon).center();
                painter->drawPolygon(QPolygonF{
                    {c.x() - 2.5, c.y() - 4}, {c.x() - 2.5, c.y() + 4}, {c.x() + 4, c.y()}});
                painter->restore();
            }
            return;
        }
        painter->save();
        const QRect area = option.rect.adjusted(2, 0, -2, 0);
        // The group's title in the link colour with a rule after it, in the
        // list's own font: a bold face of a CJK font is a second font file
        // to read before the window can first be drawn.
        const QFont font = option.font;
        painter->setFont(font);
        const QColor ink = option.palette.color(QPalette::Link);
        painter->setPen(ink);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QFontMetrics metrics(font);
        const QString shown = metrics.elidedText(text, Qt::ElideRight, area.width());
        const QRect textRect = area.adjusted(0, 4, 0, 0);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
        // A rule from the end of the title to the right edge, as group headers show.
        const int ruleStart = area.left() + metrics.horizontalAdvance(shown) + 8;
        const int ruleY = textRect.top() + metrics.ascent() - metrics.xHeight() / 2;
        if (ruleStart < area.right()) {
            QColor rule = ink;
            rule.setAlpha(90);
            painter->setPen(rule);
            painter->drawLine(ruleStart, ruleY, area.right(), ruleY);
        }
        painter->restore();
    }

private:
    static constexpr int CellWidth = 84;
    static constexpr int Margin = 4;
    QListView* m_view;
};

} // namespace

VoiceListView::VoiceListView(QWidget* parent)
    : QListView(parent)
    , m_model{new VoiceListModel(this)} {
    VoiceListAccessible::installFactory();
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setMovement(QListView::Static); // no dragging of icons
    setResizeMode(QListView::Adjust);
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
    setUniformItemSizes(false);
    setSpacing(2);
    setIconSize(QSize(TImageList::Size, TImageList::Size));
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setSelectionRectVisible(false);
    setItemDelegate(new VoiceListDelegate(this));
    setModel(m_model);

    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_model->itemAt(index))
            Q_EMIT dblClick();
    });

    // Typing filters the list, through an input method too.
    setAttribute(Qt::WA_InputMethodEnabled);
    m_filterBar = new QLabel(this);
    m_filterBar->setObjectName(u"filterBar"_qs);
    m_filterBar->setTextFormat(Qt::PlainText);
    m_filterBar->setAutoFillBackground(true);
    m_filterBar->setBackgroundRole(QPalette::ToolTipBase);
    m_filterBar->setForegroundRole(QPalette::ToolTipText);
    m_filterBar->setFrameShape(QFrame::Box);
    m_filterBar->setMargin(3);
    m_filterBar->hide();
}

VoiceListView::~VoiceListView() = default;

void VoiceListView::loadCatalogue(std::shared_ptr<const VoiceCatalogue> catalogue) {
    m_model->setCatalogue(std::move(catalogue));
    showFilter();
}

void VoiceListView::setFilterText(const QString& text) {
    if (text == m_model->filter())
        return;
    const VoiceItem* selected = selectedItem();
    const qsizetype before = selected ? selected - m_model->catalogue().Items.constData() : -1;
    m_model->setFilter(text);
    // The first match is selected, so Enter plays it; with the filter
    // cleared, the entry chosen last stays selected.
    const QModelIndex select = text.isEmpty() ? m_model->indexOfItem(before) : m_model->firstItem();
    if (select.isValid()) {
        setCurrentIndex(select);
        scrollTo(select);
    }
    showFilter();
}

QString VoiceListView::filterText() const {
    return m_model->filter();
}

void VoiceListView::setPlayingTarget(const QString& path) {
    m_model->setPlayingTarget(path);
}

const VoiceItem* VoiceListView::playingItem() const {
    const qsizetype item = m_model->playingItem();
    return item < 0 ? nullptr : &m_model->catalogue().Items[item];
}

void VoiceListView::showFilter() {
    const QString& filter = m_model->filter();
    if (filter.isEmpty() && m_preedit.isEmpty()) {
        m_filterBar->hide();
        return;
    }
    QString text = tr("筛选：%1").arg(filter + m_preedit);
    if (!filter.isEmpty() && !m_model->firstItem().isValid())
        text += tr("（没有找到）");
    text += tr("  Esc 清除");
    m_filterBar->setText(text);
    placeFilterBar();
    m_filterBar->show();
    m_filterBar->raise();
}

void VoiceListView::placeFilterBar() {
    const QRect area = viewport()->geometry();
    const QSize hint = m_filterBar->sizeHint();
    const int width = std::min(hint.width(), area.width() - 8);
    m_filterBar->setGeometry(area.right() - width - 4, area.bottom() - hint.height() - 4, width,
                             hint.height());
}

void VoiceListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    if (m_filterBar->isVisible())
        placeFilterBar();
}

bool VoiceListView::event(QEvent* event) {
    // Esc clears a filter set here and still reaches the window's own use of
    // the key: one press both stops what plays and shows the whole list.
    if (event->type() == QEvent::ShortcutOverride && !m_model->filter().isEmpty()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            setFilterText({});
    }
    return QListView::event(event);
}

void VoiceListView::inputMethodEvent(QInputMethodEvent* event) {
    m_preedit = event->preeditString();
    if (!event->commitString().isEmpty())
        setFilterText(m_model->filter() + event->commitString());
    showFilter();
    event->accept();
}

QVariant VoiceListView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // The candidate window opens by the filter bar, or at the list's foot.
        if (m_filterBar->isVisible())
            return QRect(m_filterBar->geometry().bottomRight() - QPoint(4, 16), QSize(1, 16));
        return QRect(viewport()->geometry().bottomLeft() - QPoint(-8, 24), QSize(1, 16));
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
        return m_model->filter();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
        return int(m_model->filter().size());
    default:
        return QListView::inputMethodQuery(query);
    }
}

const VoiceCatalogue& VoiceListView::catalogue() const noexcept {
    return m_model->catalogue();
}

const VoiceItem* VoiceListView::selectedItem() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected) {
        if (const VoiceItem* item = m_model->itemAt(index))
            return item;
    }
    return nullptr;
}

QModelIndex VoiceListView::indexOfItem(qsizetype item) const {
    return m_model->indexOfItem(item);
}

QModelIndex VoiceListView::indexOfGroup(qsizetype group) const {
    return m_model->indexOfGroup(group);
}

namespace {

//! Tells assistive technology of event on row of view, through the row's own object.
void notifyRow(VoiceListView* view, int row, QAccessible::Event event) {
    auto* list = dynamic_cast<VoiceListAccessible*>(QAccessible::queryAccessibleInterface(view));
    if (QAccessibleInterface* item = list ? list->rowInterface(row) : nullptr) {
        QAccessibleEvent notice(item, event);
        QAccessible::updateAccessibility(&notice);
    }
}

} // namespace

void VoiceListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // QListView's own would name the row as the list's child index.
    QAbstractItemView::currentChanged(current, previous);
    if (QAccessible::isActive() && current.isValid() && hasFocus())
        notifyRow(this, current.row(), QAccessible::Focus);
}

void VoiceListView::selectionChanged(const QItemSelection& selected,
                                     const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive())
        return;
    if (const QModelIndex index = selected.indexes().value(0); index.isValid())
        notifyRow(this, index.row(), QAccessible::SelectionAdd);
    if (const QModelIndex index = deselected.indexes().value(0); index.isValid())
        notifyRow(this, index.row(), QAccessible::SelectionRemove);
}

QModelIndex VoiceListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveHome || action == MoveEnd) {
        if (const QModelIndex edge = m_model->firstItem(action == MoveEnd); edge.isValid())
            return edge;
    }
    return QListView::moveCursor(action, modifiers);
}

void VoiceListView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier) {
        if (selectedItem())
            Q_EMIT dblClick();
        event->accept();
        return;
    }
    const QString& filter = m_model->filter();
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && !filter.isEmpty()) {
        setFilterText({});
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace && modifiers == Qt::NoModifier && !filter.isEmpty()) {
        QString shorter = filter;
        shorter.chop(shorter.size() >= 2 && shorter.back().isLowSurrogate() ? 2 : 1);
        setFilterText(shorter);
        event->accept();
        return;
    }
    // Printable text typed without Ctrl, Alt or Meta narrows the list; a
    // space only once something has been typed.
    const QString text = event->text();
    const bool printable =
        !text.isEmpty() && text.front().isPrint() &&
        !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (printable && !(filter.isEmpty() && text.trimmed().isEmpty())) {
        setFilterText(filter + text);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace announcer
