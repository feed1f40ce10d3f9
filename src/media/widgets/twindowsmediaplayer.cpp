// SPDX-License-Identifier: GPL-3.0-or-later
#include "twindowsmediaplayer.h"

#include "errorguard.h"
#include "paths.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace announcer;

namespace {

// The application's style, except that a left click on a slider's groove
// moves the handle to the clicked point (as media players' seek bars do)
// instead of a page step towards it. The press then goes on as a drag.
class JumpToClickStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// "mm:ss" below an hour, "h:mm:ss" from an hour on.
QString clockText(double seconds) {
    // Fractions are cut off, and anything not above zero shows as "00:00". 3725.9 gives 3725, so h
    // = 1, m = 62 % 60 = 2, s = 5 and the text "1:02:05".
    const qint64 total = seconds > 0 ? static_cast<qint64>(seconds) : 0;
    const qint64 h = total / 3600;
    const qint64 m = total / 60 % 60;
    const qint64 s = total % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(h)
            .arg(m, 2, 10, QChar(u'0'))
            .arg(s, 2, 10, QChar(u'0'));
    return QStringLiteral("%1:%2").arg(m, 2, 10, QChar(u'0')).arg(s, 2, 10, QChar(u'0'));
}

// The seek slider counts in whole milliseconds. The clamp comes before the cast because a double
// outside int's range has no defined conversion; the upper limit is reached at about 24.8 days.
int millis(double seconds) {
    return static_cast<int>(std::clamp(seconds * 1000.0, 0.0, 2147483647.0));
}

// Opening counts as running, so that the button already offers a pause while the media is being
// opened.
bool isRunning(IMediaEngine::State state) {
    return state == IMediaEngine::State::Playing || state == IMediaEngine::State::Opening;
}

// The window shows no tooltips: a control that shows only an icon is named
// for screen readers instead.
// The style picture a control bar button shows, kept on the button until
// the player is first shown.
constexpr char IconProperty[] = "standardPicture";
// The buttons' pictures, large enough to be made out at a glance beside the
// bar's text.
constexpr QSize ButtonIconSize{20, 20};

QToolButton* toolButton(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessibleName);
    button->setAutoRaise(true);
    // Reached with the Tab key, but a mouse click does not take the keyboard focus away from where
    // it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->setIconSize(ButtonIconSize);
    return button;
}

//! The icon theme's picture of a control, the style's where the theme has
//! none. The symbolic one first: solid and dark, where a theme's full-colour
//! media pictures can be as pale as the style's (Adwaita's are); a theme
//! without it gives its plain one, the name's last part taken off.
QIcon controlIcon(const QStyle& style, QStyle::StandardPixmap picture) {
    QString name;
    switch (picture) {
    case QStyle::SP_MediaPlay:
        name = u"media-playback-start"_qs;
        break;
    case QStyle::SP_MediaPause:
        name = u"media-playback-pause"_qs;
        break;
    case QStyle::SP_MediaStop:
        name = u"media-playback-stop"_qs;
        break;
    case QStyle::SP_MediaVolume:
        name = u"audio-volume-high"_qs;
        break;
    case QStyle::SP_MediaVolumeMuted:
        name = u"audio-volume-muted"_qs;
        break;
    default:
        break;
    }
    const QIcon own = style.standardIcon(picture);
    // A picture without a name in the switch comes straight from the style; for the others the
    // style's icon is the fallback when the theme finds nothing.
    return name.isEmpty() ? own : QIcon::fromTheme(name + u"-symbolic"_qs, own);
}

} // namespace

// Controls and Settings keep no values of their own: each call goes to the engine, and the widgets
// change when the engine's signals come back.
void TWindowsMediaPlayer::Controls::play() {
    m_engine.play();
}
void TWindowsMediaPlayer::Controls::stop() {
    m_engine.stop();
}

void TWindowsMediaPlayer::Settings::setVolume(int volume) {
    m_engine.setVolume(volume);
}
int TWindowsMediaPlayer::Settings::volume() const {
    return m_engine.volume();
}
void TWindowsMediaPlayer::Settings::setAutoStart(bool autoStart) {
    m_engine.setAutoStart(autoStart);
}
bool TWindowsMediaPlayer::Settings::autoStart() const {
    return m_engine.autoStart();
}
void TWindowsMediaPlayer::Settings::setMute(bool mute) {
    m_engine.setMute(mute);
}
bool TWindowsMediaPlayer::Settings::mute() const {
    return m_engine.mute();
}

// The widgets must exist before the engine's signals are connected, as the slots write to them.
// The engine is then given the starting settings, and the show calls fetch its present state,
// since signals tell only of later changes. The engine is not owned: it is never deleted here.
TWindowsMediaPlayer::TWindowsMediaPlayer(IMediaEngine& engine, QWidget* parent)
    : QWidget(parent)
    , m_engine{&engine}
    , m_controls{engine}
    , m_settings{engine} {
    buildControls();
    connectEngine();
    m_settings.setAutoStart(true);
    m_settings.setVolume(50);
    m_settings.setMute(false);
    showMedia(m_engine->media());
    // The duration goes before the position: it sets the slider's range, and a position shown
    // first would be cut to the old range.
    showDuration(m_engine->duration());
    showPosition(m_engine->position());
    showVolume(m_engine->volume());
    showMute(m_engine->mute());
    showState(m_engine->playState());
    showVideo(m_engine->hasVideo());
}

TWindowsMediaPlayer::~TWindowsMediaPlayer() {
    // The video widget draws for the engine: it goes first.
    delete m_video;
    // A deleted child is taken off its parent, so QWidget's destructor does not delete it again.
    // Where no video ever came, the delete had nothing to do.
    m_video = nullptr;
}

void TWindowsMediaPlayer::buildControls() {
    m_videoArea = new QStackedWidget(this);
    m_videoArea->setObjectName(u"videoArea"_qs);
    m_videoArea->setFocusPolicy(Qt::NoFocus);
    m_namePanel = new QLabel(m_videoArea);
    m_namePanel->setObjectName(u"namePanel"_qs);
    m_namePanel->setAlignment(Qt::AlignCenter);
    m_namePanel->setWordWrap(true);
    // A label does not paint its background by default; without this the dark window colour set
    // below would not show.
    m_namePanel->setAutoFillBackground(true);
    QPalette dark = m_namePanel->palette();
    dark.setColor(QPalette::Window, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    m_namePanel->setPalette(dark);
    QFont nameFont = m_namePanel->font();
    // A font sized in pixels reports a point size of -1, so the size that is really set is the one
    // scaled: 10 pt becomes 15 pt, 20 px becomes 30 px.
    if (nameFont.pointSizeF() > 0)
        nameFont.setPointSizeF(nameFont.pointSizeF() * 1.5);
    else
        nameFont.setPixelSize(nameFont.pixelSize() * 3 / 2);
    m_namePanel->setFont(nameFont);
    m_videoArea->addWidget(m_namePanel);

    m_playPause = toolButton(this, "playPause", tr("播放"));
    SetIcon(m_playPause, QStyle::SP_MediaPlay);
    m_stop = toolButton(this, "stop", tr("停止"));
    SetIcon(m_stop, QStyle::SP_MediaStop);
    m_mute = toolButton(this, "mute", tr("静音"));
    SetIcon(m_mute, QStyle::SP_MediaVolume);
    m_mute->setCheckable(true);

    m_seek = new QSlider(Qt::Horizontal, this);
    m_seek->setObjectName(u"seek"_qs);
    m_seek->setFocusPolicy(Qt::TabFocus);
    m_seek->setAccessibleName(tr("播放位置"));
    auto* seekStyle = new JumpToClickStyle;
    // setStyle() does not take ownership of a style; as the slider's child it is deleted with the
    // slider.
    seekStyle->setParent(m_seek);
    m_seek->setStyle(seekStyle);
    m_elapsed = new QLabel(this);
    m_elapsed->setObjectName(u"elapsed"_qs);
    m_total = new QLabel(this);
    m_total->setObjectName(u"total"_qs);

    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setObjectName(u"volume"_qs);
    m_volume->setRange(0, 100);
    m_volume->setFocusPolicy(Qt::TabFocus);
    m_volume->setAccessibleName(tr("音量"));
    m_volume->setMaximumWidth(120);

    m_fileName = new QLabel(this);
    m_fileName->setObjectName(u"fileName"_qs);
    m_fileName->setTextInteractionFlags(Qt::NoTextInteraction);
    m_fileName->setMinimumWidth(40);
    // With the width hint ignored, a long file name is cut short and does not widen the player.
    // The label takes the room left in its row, and at least 40 pixels.
    m_fileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* seekRow = new QHBoxLayout;
    seekRow->setContentsMargins(6, 2, 6, 0);
    seekRow->addWidget(m_elapsed);
    seekRow->addWidget(m_seek, 1);
    seekRow->addWidget(m_total);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(4, 0, 6, 4);
    buttonRow->addWidget(m_playPause);
    buttonRow->addWidget(m_stop);
    buttonRow->addSpacing(8);
    buttonRow->addWidget(m_fileName, 1);
    buttonRow->addWidget(m_mute);
    buttonRow->addWidget(m_volume);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_videoArea, 1);
    layout->addLayout(seekRow);
    layout->addLayout(buttonRow);

    m_menu = new QMenu(this);
    m_actPlayPause = m_menu->addAction(tr("播放"));
    m_actStop = m_menu->addAction(tr("停止"));
    m_menu->addSeparator();
    m_actMute = m_menu->addAction(tr("静音"));
    m_actMute->setCheckable(true);

    connect(m_playPause, &QToolButton::clicked, this, guarded([this] { togglePlay(); }));
    connect(m_actPlayPause, &QAction::triggered, this, guarded([this] { togglePlay(); }));
    connect(m_stop, &QToolButton::clicked, this, guarded([this] { m_engine->stop(); }));
    connect(m_actStop, &QAction::triggered, this, guarded([this] { m_engine->stop(); }));
    // A checkable button has switched by the time clicked is emitted, so isChecked() is the state
    // the user asks for. The same holds for the menu's action below.
    connect(m_mute, &QToolButton::clicked, this,
            guarded([this] { m_engine->setMute(m_mute->isChecked()); }));
    connect(m_actMute, &QAction::triggered, this,
            guarded([this] { m_engine->setMute(m_actMute->isChecked()); }));
    connect(m_volume, &QSlider::valueChanged, this,
            guarded([this] { m_engine->setVolume(m_volume->value()); }));
    // A drag, and a click on the groove (which moves the handle there and
    // starts a drag), seek when the button is let go; keys at once.
    connect(m_seek, &QSlider::sliderReleased, this, guarded([this] { seekToSlider(); }));
    connect(m_seek, &QSlider::actionTriggered, this, [this](int action) {
        // Moves made by dragging arrive as SliderMove and are left to sliderReleased, or each step
        // of a drag would seek. Arrow, page, Home and End keys arrive as other actions.
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            guard([this] { seekToSlider(); });
    });
}

void TWindowsMediaPlayer::connectEngine() {
    IMediaEngine* engine = m_engine;
    connect(engine, &IMediaEngine::stateChanged, this, &TWindowsMediaPlayer::showState);
    connect(engine, &IMediaEngine::mediaChanged, this, &TWindowsMediaPlayer::showMedia);
    connect(engine, &IMediaEngine::positionChanged, this, &TWindowsMediaPlayer::showPosition);
    connect(engine, &IMediaEngine::durationChanged, this, &TWindowsMediaPlayer::showDuration);
    connect(engine, &IMediaEngine::volumeChanged, this, &TWindowsMediaPlayer::showVolume);
    connect(engine, &IMediaEngine::muteChanged, this, &TWindowsMediaPlayer::showMute);
    connect(engine, &IMediaEngine::videoChanged, this, &TWindowsMediaPlayer::showVideo);
}

void TWindowsMediaPlayer::close() {
    m_engine->Close();
}

void TWindowsMediaPlayer::setURL(const QString& path) {
    m_engine->Open(path);
}

QString TWindowsMediaPlayer::URL() const {
    return m_engine->media();
}

void TWindowsMediaPlayer::contextMenuEvent(QContextMenuEvent* event) {
    // popup() returns at once, while exec() would run an event loop of its own in here.
    m_menu->popup(event->globalPos());
    event->accept();
}

void TWindowsMediaPlayer::togglePlay() {
    // The engine's state decides, not the button's picture, so the button and the menu entry act
    // alike.
    if (isRunning(m_engine->playState()))
        m_engine->pause();
    else
        m_engine->play();
}

void TWindowsMediaPlayer::seekToSlider() {
    // actionTriggered is emitted before value() takes the new position, so only sliderPosition()
    // is right for both callers. 12,500 on the slider seeks to 12.5 s.
    m_engine->seek(m_seek->sliderPosition() / 1000.0);
}

// Until the first show only the choice of picture is stored, and a later call replaces it; no icon
// is loaded for a player that is never seen. Afterwards the icon changes at once.
void TWindowsMediaPlayer::SetIcon(QToolButton* button, QStyle::StandardPixmap picture) {
    button->setProperty(IconProperty, int(picture));
    if (m_iconsShown)
        button->setIcon(controlIcon(*style(), picture));
}

void TWindowsMediaPlayer::showEvent(QShowEvent* event) {
    if (!m_iconsShown) {
        // The flag is set before the loop because SetIcon() tests it. Later show events skip this,
        // as the icons are then kept up to date by SetIcon() itself.
        m_iconsShown = true;
        for (QToolButton* button : {m_playPause, m_stop, m_mute})
            SetIcon(button, QStyle::StandardPixmap(button->property(IconProperty).toInt()));
    }
    QWidget::showEvent(event);
}

void TWindowsMediaPlayer::showState(IMediaEngine::State state) {
    const bool running = isRunning(state);
    // Only Closed disables the controls: a stopped or paused media can still be played.
    const bool open = state != IMediaEngine::State::Closed;
    SetIcon(m_playPause, running ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay);
    m_playPause->setAccessibleName(running ? tr("暂停") : tr("播放"));
    m_actPlayPause->setText(running ? tr("暂停") : tr("播放"));
    m_playPause->setEnabled(open);
    m_actPlayPause->setEnabled(open);
    m_stop->setEnabled(open);
    m_actStop->setEnabled(open);
}

void TWindowsMediaPlayer::showMedia(const QString& path) {
    const QString name = Paths::extractFileName(path);
    m_namePanel->setText(name);
    m_fileName->setText(name);
    // The labels show just the name; the whole path is left for screen readers.
    m_fileName->setAccessibleDescription(Paths::toFileSystem(path));
}

void TWindowsMediaPlayer::showPosition(double seconds) {
    m_elapsed->setText(clockText(seconds));
    // While the user holds the handle, the time goes on but the handle stays under the mouse;
    // moving it would spoil the position to be sought on release.
    if (!m_seek->isSliderDown()) {
        const QSignalBlocker block(m_seek);
        m_seek->setValue(millis(seconds));
    }
}

// For 200 s the range is 0 to 200,000, a page step 20,000 (a tenth of the media) and a single step
// 5 s. A page step is at least 1 even for media under 10 ms. With no known duration the range is
// empty and the slider disabled.
void TWindowsMediaPlayer::showDuration(double seconds) {
    m_total->setText(clockText(seconds));
    const QSignalBlocker block(m_seek);
    m_seek->setRange(0, millis(seconds));
    m_seek->setPageStep(std::max(1, millis(seconds) / 10));
    m_seek->setSingleStep(5000);
    m_seek->setEnabled(seconds > 0);
}

void TWindowsMediaPlayer::showVolume(int volume) {
    // The slider's valueChanged sets the engine's volume; unblocked, the engine's own report would
    // go back to it as a new request.
    const QSignalBlocker block(m_volume);
    m_volume->setValue(volume);
}

void TWindowsMediaPlayer::showMute(bool mute) {
    // No blocker is needed here: setChecked() emits neither clicked nor triggered, the signals
    // that set the engine's mute. The button and the menu entry are brought to the same state
    // whichever was used.
    m_mute->setChecked(mute);
    SetIcon(m_mute, mute ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume);
    m_actMute->setChecked(mute);
}

void TWindowsMediaPlayer::showVideo(bool hasVideo) {
    if (hasVideo && !m_video) {
        // The video widget is made when the first video comes: an
        // announcer mostly plays sound.
        m_video = m_engine->createVideoWidget(m_videoArea);
        if (m_video) {
            m_video->setFocusPolicy(Qt::NoFocus);
            m_videoArea->addWidget(m_video);
        }
    }
    // The name panel also stands in when the engine gives no video widget. A widget once made
    // stays in the stack, hidden while there is only sound, and serves the next video.
    m_videoArea->setCurrentWidget(hasVideo && m_video ? m_video : m_namePanel);
}
