#include "cornerwidget.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace announcer {

namespace {

// Room for a name of about a dozen Chinese characters and the remaining time.
constexpr int NowPlayingWidth = 220;

} // namespace

CornerWidget::CornerWidget(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"cornerWidget"_qs);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 2, 0);
    layout->setSpacing(4);

    m_nowPlaying = new QLabel(this);
    m_nowPlaying->setObjectName(u"nowPlaying"_qs);
    m_nowPlaying->setTextFormat(Qt::PlainText); // a file name is never markup
    m_nowPlaying->setFixedWidth(NowPlayingWidth);
    m_nowPlaying->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_nowPlaying->setAccessibleName(u"正在播放"_qs);
    layout->addWidget(m_nowPlaying);

    m_stop = new QToolButton(this);
    m_stop->setObjectName(u"stopAll"_qs);
    m_stop->setText(u"全部停止"_qs);
    m_stop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    m_stop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_stop->setAutoRaise(true);
    m_stop->setFocusPolicy(Qt::NoFocus); // stopping never takes the focus from the work at hand
    m_stop->setAccessibleName(u"全部停止"_qs);
    m_stop->setAccessibleDescription(u"停止正在播放的声音和语音合成（Esc）"_qs);
    layout->addWidget(m_stop);
    connect(m_stop, &QToolButton::clicked, this, &CornerWidget::stopAllClicked);

    m_menu = new QMenu(this);
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(u"cornerMenu"_qs);
    m_menuButton->setText(u"更多"_qs);
    m_menuButton->setAccessibleName(u"更多"_qs);
    m_menuButton->setMenu(m_menu);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setAutoRaise(true);
    m_menuButton->setFocusPolicy(Qt::NoFocus);
    m_menuButton->setVisible(false);
    layout->addWidget(m_menuButton);
}

QAction* CornerWidget::addMenuAction(const QString& text, std::function<void()> onTriggered) {
    QAction* action = m_menu->addAction(text);
    if (onTriggered)
        connect(action, &QAction::triggered, this, [run = std::move(onTriggered)] { run(); });
    m_menuButton->setVisible(true);
    return action;
}

QAction* CornerWidget::addMenuSeparator() {
    return m_menu->addSeparator();
}

void CornerWidget::setNowPlaying(const QString& name, double remainingSeconds) {
    m_name = name;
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
    if (!(seconds >= 0))
        return {};
    const auto total = static_cast<qint64>(std::ceil(seconds));
    const qint64 h = total / 3600;
    const qint64 m = total / 60 % 60;
    const qint64 s = total % 60;
    const QString ss = QString::number(s).rightJustified(2, u'0');
    if (h > 0)
        return u"剩余 %1:%2:%3"_qs.arg(h).arg(QString::number(m).rightJustified(2, u'0'), ss);
    return u"剩余 %1:%2"_qs.arg(m).arg(ss);
}

void CornerWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    showNowPlaying();
}

void CornerWidget::showNowPlaying() {
    // The name gives way to the remaining time when both do not fit.
    const QFontMetrics metrics = m_nowPlaying->fontMetrics();
    const QString tail = m_remaining.isEmpty() ? QString() : u"  "_qs + m_remaining;
    const int room = m_nowPlaying->contentsRect().width() - metrics.horizontalAdvance(tail);
    const QString shown = metrics.elidedText(m_name, Qt::ElideMiddle, std::max(room, 0)) + tail;
    m_nowPlaying->setText(shown);
    m_nowPlaying->setAccessibleDescription(nowPlayingText());
}

} // namespace announcer
