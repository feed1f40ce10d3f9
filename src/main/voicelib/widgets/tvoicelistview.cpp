#include "tvoicelistview.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <vector>

namespace announcer {

//! The rows of the view: every group's header row followed by its entries.
class TVoiceListModel : public QAbstractListModel {
public:
    enum Roles { HeaderRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void SetCatalogue(VoiceCatalogue catalogue) {
        beginResetModel();
        m_catalogue = std::move(catalogue);
        m_rows.clear();
        m_itemRows.assign(size_t(m_catalogue.Items.size()), -1);
        m_groupRows.assign(size_t(m_catalogue.Groups.size()), -1);
        m_rows.reserve(size_t(m_catalogue.Items.size() + m_catalogue.Groups.size()));
        for (qsizetype g = 0; g < m_catalogue.Groups.size(); ++g) {
            m_groupRows[size_t(g)] = int(m_rows.size());
            m_rows.push_back(-(g + 1));
            for (const qsizetype item : m_catalogue.Groups[g].Items) {
                m_itemRows[size_t(item)] = int(m_rows.size());
                m_rows.push_back(item);
            }
        }
        endResetModel();
    }

    [[nodiscard]] const VoiceCatalogue& Catalogue() const noexcept { return m_catalogue; }

    //! The entry of row, or nullptr for a header row.
    [[nodiscard]] const VoiceItem* ItemAt(const QModelIndex& index) const {
        if (!index.isValid() || index.model() != this || m_rows[size_t(index.row())] < 0)
            return nullptr;
        return &m_catalogue.Items[m_rows[size_t(index.row())]];
    }

    [[nodiscard]] QModelIndex IndexOfItem(qsizetype item) const {
        if (item < 0 || size_t(item) >= m_itemRows.size())
            return {};
        return index(m_itemRows[size_t(item)]);
    }

    [[nodiscard]] QModelIndex IndexOfGroup(qsizetype group) const {
        if (group < 0 || size_t(group) >= m_groupRows.size())
            return {};
        return index(m_groupRows[size_t(group)]);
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
                return m_catalogue.Groups[-row - 1].Header;
            if (role == HeaderRole)
                return true;
            return {};
        }
        const VoiceItem& item = m_catalogue.Items[row];
        switch (role) {
        case Qt::DisplayRole:
            return item.Caption; // and no tooltip: the window's hints are off
        case Qt::DecorationRole:
            if (item.ImageIndex < 0)
                return {};
            return m_catalogue.Images.Image(item.ImageIndex);
        case HeaderRole:
            return false;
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
    VoiceCatalogue m_catalogue;
    //! Per row: the entry's index, or -(group + 1) for a group's header row.
    std::vector<qsizetype> m_rows;
    std::vector<int> m_itemRows;
    std::vector<int> m_groupRows;
};

namespace {

const QIcon& BlankIcon() {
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
class TVoiceListDelegate : public QStyledItemDelegate {
public:
    explicit TVoiceListDelegate(QListView* view)
        : QStyledItemDelegate(view)
        , m_view{view} {}

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override {
        const int line = option.fontMetrics.lineSpacing();
        if (index.data(TVoiceListModel::HeaderRole).toBool()) {
            const int width = m_view->viewport()->width() - 2 * m_view->spacing() - 1;
            return {std::max(width, 1), line + 10};
        }
        return {CellWidth, Margin + TImageList::Size + Margin + 2 * line + Margin};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!index.data(TVoiceListModel::HeaderRole).toBool()) {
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
                opt.icon = BlankIcon();
            }
            const QWidget* widget = option.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        painter->save();
        const QRect area = option.rect.adjusted(2, 0, -2, 0);
        QFont font = option.font;
        font.setBold(true);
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

TVoiceListView::TVoiceListView(QWidget* parent)
    : QListView(parent)
    , m_model{new TVoiceListModel(this)} {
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
    setItemDelegate(new TVoiceListDelegate(this));
    setModel(m_model);

    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_model->ItemAt(index))
            Q_EMIT DblClick();
    });
}

TVoiceListView::~TVoiceListView() = default;

void TVoiceListView::LoadCatalogue(VoiceCatalogue catalogue) {
    m_model->SetCatalogue(std::move(catalogue));
}

const VoiceCatalogue& TVoiceListView::Catalogue() const noexcept {
    return m_model->Catalogue();
}

const VoiceItem* TVoiceListView::SelectedItem() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected) {
        if (const VoiceItem* item = m_model->ItemAt(index))
            return item;
    }
    return nullptr;
}

QModelIndex TVoiceListView::IndexOfItem(qsizetype item) const {
    return m_model->IndexOfItem(item);
}

QModelIndex TVoiceListView::IndexOfGroup(qsizetype group) const {
    return m_model->IndexOfGroup(group);
}

QModelIndex TVoiceListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const qsizetype count = m_model->Catalogue().Items.size();
    if (action == MoveHome && count > 0)
        return m_model->IndexOfItem(0);
    if (action == MoveEnd && count > 0)
        return m_model->IndexOfItem(count - 1);
    return QListView::moveCursor(action, modifiers);
}

void TVoiceListView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (SelectedItem())
            Q_EMIT DblClick();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace announcer
