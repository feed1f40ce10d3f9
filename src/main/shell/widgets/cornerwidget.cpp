// SPDX-License-Identifier: GPL-3.0-or-later
#include "cornerwidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

namespace announcer {

namespace {

//! A dark red square: the stop sign, the same on every style.
QIcon stopIcon() {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xb0, 0x20, 0x20));
    painter.drawRoundedRect(QRectF(3, 3, 10, 10), 1.5, 1.5);
    return QIcon(picture);
}

} // namespace

// The label, both buttons and the menu are children of this widget and are deleted with it. The
// layout runs left to right: name, stop button, menu button.
CornerWidget::CornerWidget(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"cornerWidget"_qs);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 2, 0);
    layout->setSpacing(4);

    m_nowPlaying = new QLabel(this);
    m_nowPlaying->setObjectName(u"nowPlaying"_qs);
    m_nowPlaying->setTextFormat(Qt::PlainText); // a file name is never markup
    // No room is taken until something plays; showNowPlaying() sets the real width each time the
    // text or the available room changes.
    m_nowPlaying->setFixedWidth(0);
    m_nowPlaying->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nowPlaying->setAccessibleName(tr("正在播放"));
    layout->addWidget(m_nowPlaying);

    m_stop = new QToolButton(this);
    m_stop->setObjectName(u"stopAll"_qs);
    m_stop->setText(tr("全部停止"));
    m_stop->setIcon(stopIcon());
    m_stop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_stop->setAutoRaise(true);
    m_stop->setFocusPolicy(Qt::NoFocus); // stopping never takes the focus from the work at hand
    m_stop->setAccessibleName(tr("全部停止"));
    m_stop->setAccessibleDescription(tr("停止正在播放的声音和语音合成（Esc）"));
    layout->addWidget(m_stop);
    connect(m_stop, &QToolButton::clicked, this, &CornerWidget::stopAllClicked);

    m_menu = new QMenu(this);
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(u"cornerMenu"_qs);
    m_menuButton->setText(tr("更多"));
    m_menuButton->setAccessibleName(tr("更多"));
    m_menuButton->setMenu(m_menu);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setAutoRaise(true);
    m_menuButton->setFocusPolicy(Qt::NoFocus);
    // addMenuAction() shows the button with the first action; addMenuSeparator() alone leaves it
    // hidden.
    m_menuButton->setVisible(false);
    layout->addWidget(m_menuButton);

    // The tab bar keeps the room its tabs need; what plays takes the rest.
    if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
        // Only a tab widget passed as the parent at construction is tracked. With any other parent
        // m_tabs stays null, and nowPlayingRoom() answers with the fixed maximum.
        m_tabs = tabs;
        tabs->installEventFilter(this);
    }
}

bool CornerWidget::eventFilter(QObject* watched, QEvent* event) {
    // By the time a resize event arrives the tab widget already has its new width, so the room can
    // be measured here. The event is passed on, and the tab widget still handles it.
    if (watched == m_tabs && event->type() == QEvent::Resize)
        showNowPlaying();
    return QWidget::eventFilter(watched, event);
}

QAction* CornerWidget::addMenuAction(const QString& text, std::function<void()> onTriggered) {
    QAction* action = m_menu->addAction(text);
    // An empty function is not connected, since calling it would throw. With this widget as the
    // context, the connection ends when the widget is destroyed.
    if (onTriggered)
        connect(action, &QAction::triggered, this, [run = std::move(onTriggered)] { run(); });
    m_menuButton->setVisible(true);
    // The menu button may just have taken some of the room, so the name is fitted again.
    showNowPlaying();
    return action;
}

QAction* CornerWidget::addMenuSeparator() {
    return m_menu->addSeparator();
}

void CornerWidget::setNowPlaying(const QString& name, double remainingSeconds) {
    m_name = name;
    // Kept as finished text, so a later resize can fit the label again without knowing the
    // seconds.
    m_remaining =
        name.isEmpty() || remainingSeconds < 0 ? QString() : remainingText(remainingSeconds);
    showNowPlaying();
}

QString CornerWidget::nowPlayingText() const {
    if (m_remaining.isEmpty())
        return m_name;
    return m_name + u"  "_qs + m_remaining;
}

QString CornerWidget::remainingText(double seconds) {
    // Written as a negated comparison so that NaN, which fails every comparison, also gives an
    // empty text.
    if (!(seconds >= 0))
        return {};
    // For example, 59.1 rounds up to 60 and shows 1:00; 3661.2 becomes 3662 and shows 1:01:02.
    const auto total = static_cast<qint64>(std::ceil(seconds));
    const qint64 h = total / 3600;
    const qint64 m = total / 60 % 60;
    const qint64 s = total % 60;
    const QString ss = QString::number(s).rightJustified(2, u'0');
    if (h > 0)
        return tr("剩余 %1:%2:%3").arg(h).arg(QString::number(m).rightJustified(2, u'0'), ss);
    return tr("剩余 %1:%2").arg(m).arg(ss);
}

int CornerWidget::nowPlayingRoom() const {
    if (!m_tabs)
        return MaxNowPlayingWidth;
    const QMargins margins = layout()->contentsMargins();
    // With tabs 300 wide, margins of 4 and 2, a stop button of 80 and two gaps of 4, 394 is used;
    // a tab widget 600 wide then leaves 206 for the name.
    int used = m_tabs->tabBar()->sizeHint().width() + margins.left() + margins.right() +
               m_stop->sizeHint().width() + 2 * layout()->spacing();
    // isHidden() tells whether the button itself was hidden, whereas isVisible() would also be
    // false while the window is not yet shown.
    if (!m_menuButton->isHidden())
        used += m_menuButton->sizeHint().width() + layout()->spacing();
    return std::clamp(m_tabs->width() - used, 0, MaxNowPlayingWidth);
}

void CornerWidget::showNowPlaying() {
    const QFontMetrics metrics = m_nowPlaying->fontMetrics();
    const QString whole = nowPlayingText();
    // Measured with the widest digits, so the width holds while the time counts down.
    QString widest = whole;
    for (QChar& c : widest)
        if (c.isDigit())
            c = u'8';
    const int width =
        whole.isEmpty() ? 0 : std::min(metrics.horizontalAdvance(widest) + 6, nowPlayingRoom());
    // Skipped when nothing changes, so a countdown does not trigger a new layout each time. A
    // fixed width is also the minimum width, so both the actual and the requested width are
    // compared.
    if (width != m_nowPlaying->width() || width != m_nowPlaying->minimumWidth())
        m_nowPlaying->setFixedWidth(width);
    // The name gives way to the remaining time when both do not fit.
    const QString tail = m_remaining.isEmpty() ? QString() : u"  "_qs + m_remaining;
    // The 6 is the same padding that was added to the measured width above. With a width of 120
    // and a tail of 60, the name gets 54; a negative room is raised to 0 below.
    const int room = width - 6 - metrics.horizontalAdvance(tail);
    if (metrics.horizontalAdvance(whole) <= width - 6)
        m_nowPlaying->setText(whole);
    else
        m_nowPlaying->setText(metrics.elidedText(m_name, Qt::ElideMiddle, std::max(room, 0)) +
                              tail);
    if (m_nowPlaying->accessibleDescription() != whole) // screen readers hear each change
        m_nowPlaying->setAccessibleDescription(whole);
}

} // namespace announcer
