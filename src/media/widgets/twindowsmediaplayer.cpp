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
QString ClockText(double seconds) {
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

int Millis(double seconds) {
    return static_cast<int>(std::clamp(seconds * 1000.0, 0.0, 2147483647.0));
}

bool IsRunning(IMediaEngine::State state) {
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

QToolButton* ToolButton(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessibleName);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setIconSize(ButtonIconSize);
    return button;
}

//! The icon theme's picture of a control, the style's where the theme has
//! none. The symbolic one first: solid and dark, where a theme's full-colour
//! media pictures can be as pale as the style's (Adwaita's are); a theme
//! without it gives its plain one, the name's last part taken off.
QIcon ControlIcon(const QStyle& style, QStyle::StandardPixmap picture) {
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
    return name.isEmpty() ? own : QIcon::fromTheme(name + u"-symbolic"_qs, own);
}

} // namespace

void TWindowsMediaPlayer::Controls::play() {
    m_engine.Play();
}
void TWindowsMediaPlayer::Controls::stop() {
    m_engine.Stop();
}

void TWindowsMediaPlayer::Settings::setVolume(int volume) {
    m_engine.SetVolume(volume);
}
int TWindowsMediaPlayer::Settings::volume() const {
    return m_engine.Volume();
}
void TWindowsMediaPlayer::Settings::setAutoStart(bool autoStart) {
    m_engine.SetAutoStart(autoStart);
}
bool TWindowsMediaPlayer::Settings::autoStart() const {
    return m_engine.AutoStart();
}
void TWindowsMediaPlayer::Settings::setMute(bool mute) {
    m_engine.SetMute(mute);
}
bool TWindowsMediaPlayer::Settings::mute() const {
    return m_engine.Mute();
}

TWindowsMediaPlayer::TWindowsMediaPlayer(IMediaEngine& engine, QWidget* parent)
    : QWidget(parent)
    , m_engine{&engine}
    , m_controls{engine}
    , m_settings{engine} {
    BuildControls();
    ConnectEngine();
    m_settings.setAutoStart(true);
    m_settings.setVolume(50);
    m_settings.setMute(false);
    ShowMedia(m_engine->Media());
    ShowDuration(m_engine->Duration());
    ShowPosition(m_engine->Position());
    ShowVolume(m_engine->Volume());
    ShowMute(m_engine->Mute());
    ShowState(m_engine->PlayState());
    ShowVideo(m_engine->HasVideo());
}

TWindowsMediaPlayer::~TWindowsMediaPlayer() {
    // The video widget draws for the engine: it goes first.
    delete m_video;
    m_video = nullptr;
}

void TWindowsMediaPlayer::BuildControls() {
    m_videoArea = new QStackedWidget(this);
    m_videoArea->setObjectName(u"videoArea"_qs);
    m_videoArea->setFocusPolicy(Qt::NoFocus);
    m_namePanel = new QLabel(m_videoArea);
    m_namePanel->setObjectName(u"namePanel"_qs);
    m_namePanel->setAlignment(Qt::AlignCenter);
    m_namePanel->setWordWrap(true);
    m_namePanel->setAutoFillBackground(true);
    QPalette dark = m_namePanel->palette();
    dark.setColor(QPalette::Window, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    m_namePanel->setPalette(dark);
    QFont nameFont = m_namePanel->font();
    if (nameFont.pointSizeF() > 0)
        nameFont.setPointSizeF(nameFont.pointSizeF() * 1.5);
    else
        nameFont.setPixelSize(nameFont.pixelSize() * 3 / 2);
    m_namePanel->setFont(nameFont);
    m_videoArea->addWidget(m_namePanel);

    m_playPause = ToolButton(this, "playPause", tr("播放"));
    SetIcon(m_playPause, QStyle::SP_MediaPlay);
    m_stop = ToolButton(this, "stop", tr("停止"));
    SetIcon(m_stop, QStyle::SP_MediaStop);
    m_mute = ToolButton(this, "mute", tr("静音"));
    SetIcon(m_mute, QStyle::SP_MediaVolume);
    m_mute->setCheckable(true);

    m_seek = new QSlider(Qt::Horizontal, this);
    m_seek->setObjectName(u"seek"_qs);
    m_seek->setFocusPolicy(Qt::TabFocus);
    m_seek->setAccessibleName(tr("播放位置"));
    auto* seekStyle = new JumpToClickStyle;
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

    connect(m_playPause, &QToolButton::clicked, this, Guarded([this] { TogglePlay(); }));
    connect(m_actPlayPause, &QAction::triggered, this, Guarded([this] { TogglePlay(); }));
    connect(m_stop, &QToolButton::clicked, this, Guarded([this] { m_engine->Stop(); }));
    connect(m_actStop, &QAction::triggered, this, Guarded([this] { m_engine->Stop(); }));
    connect(m_mute, &QToolButton::clicked, this,
            Guarded([this] { m_engine->SetMute(m_mute->isChecked()); }));
    connect(m_actMute, &QAction::triggered, this,
            Guarded([this] { m_engine->SetMute(m_actMute->isChecked()); }));
    connect(m_volume, &QSlider::valueChanged, this,
            Guarded([this] { m_engine->SetVolume(m_volume->value()); }));
    // A drag, and a click on the groove (which moves the handle there and
    // starts a drag), seek when the button is let go; keys at once.
    connect(m_seek, &QSlider::sliderReleased, this, Guarded([this] { SeekToSlider(); }));
    connect(m_seek, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            Guard([this] { SeekToSlider(); });
    });
}

void TWindowsMediaPlayer::ConnectEngine() {
    IMediaEngine* engine = m_engine;
    connect(engine, &IMediaEngine::stateChanged, this, &TWindowsMediaPlayer::ShowState);
    connect(engine, &IMediaEngine::mediaChanged, this, &TWindowsMediaPlayer::ShowMedia);
    connect(engine, &IMediaEngine::positionChanged, this, &TWindowsMediaPlayer::ShowPosition);
    connect(engine, &IMediaEngine::durationChanged, this, &TWindowsMediaPlayer::ShowDuration);
    connect(engine, &IMediaEngine::volumeChanged, this, &TWindowsMediaPlayer::ShowVolume);
    connect(engine, &IMediaEngine::muteChanged, this, &TWindowsMediaPlayer::ShowMute);
    connect(engine, &IMediaEngine::videoChanged, this, &TWindowsMediaPlayer::ShowVideo);
}

void TWindowsMediaPlayer::close() {
    m_engine->Close();
}

void TWindowsMediaPlayer::setURL(const QString& path) {
    m_engine->Open(path);
}

QString TWindowsMediaPlayer::URL() const {
    return m_engine->Media();
}

void TWindowsMediaPlayer::contextMenuEvent(QContextMenuEvent* event) {
    m_menu->popup(event->globalPos());
    event->accept();
}

void TWindowsMediaPlayer::TogglePlay() {
    if (IsRunning(m_engine->PlayState()))
        m_engine->Pause();
    else
        m_engine->Play();
}

void TWindowsMediaPlayer::SeekToSlider() {
    m_engine->Seek(m_seek->sliderPosition() / 1000.0);
}

void TWindowsMediaPlayer::SetIcon(QToolButton* button, QStyle::StandardPixmap picture) {
    button->setProperty(IconProperty, int(picture));
    if (m_iconsShown)
        button->setIcon(ControlIcon(*style(), picture));
}

void TWindowsMediaPlayer::showEvent(QShowEvent* event) {
    if (!m_iconsShown) {
        m_iconsShown = true;
        for (QToolButton* button : {m_playPause, m_stop, m_mute})
            SetIcon(button, QStyle::StandardPixmap(button->property(IconProperty).toInt()));
    }
    QWidget::showEvent(event);
}

void TWindowsMediaPlayer::ShowState(IMediaEngine::State state) {
    const bool running = IsRunning(state);
    const bool open = state != IMediaEngine::State::Closed;
    SetIcon(m_playPause, running ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay);
    m_playPause->setAccessibleName(running ? tr("暂停") : tr("播放"));
    m_actPlayPause->setText(running ? tr("暂停") : tr("播放"));
    m_playPause->setEnabled(open);
    m_actPlayPause->setEnabled(open);
    m_stop->setEnabled(open);
    m_actStop->setEnabled(open);
}

void TWindowsMediaPlayer::ShowMedia(const QString& path) {
    const QString name = Paths::ExtractFileName(path);
    m_namePanel->setText(name);
    m_fileName->setText(name);
    m_fileName->setAccessibleDescription(Paths::ToFileSystem(path));
}

void TWindowsMediaPlayer::ShowPosition(double seconds) {
    m_elapsed->setText(ClockText(seconds));
    if (!m_seek->isSliderDown()) {
        const QSignalBlocker block(m_seek);
        m_seek->setValue(Millis(seconds));
    }
}

void TWindowsMediaPlayer::ShowDuration(double seconds) {
    m_total->setText(ClockText(seconds));
    const QSignalBlocker block(m_seek);
    m_seek->setRange(0, Millis(seconds));
    m_seek->setPageStep(std::max(1, Millis(seconds) / 10));
    m_seek->setSingleStep(5000);
    m_seek->setEnabled(seconds > 0);
}

void TWindowsMediaPlayer::ShowVolume(int volume) {
    const QSignalBlocker block(m_volume);
    m_volume->setValue(volume);
}

void TWindowsMediaPlayer::ShowMute(bool mute) {
    m_mute->setChecked(mute);
    SetIcon(m_mute, mute ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume);
    m_actMute->setChecked(mute);
}

void TWindowsMediaPlayer::ShowVideo(bool hasVideo) {
    if (hasVideo && !m_video) {
        // The video widget is made when the first video comes: an
        // announcer mostly plays sound.
        m_video = m_engine->CreateVideoWidget(m_videoArea);
        if (m_video) {
            m_video->setFocusPolicy(Qt::NoFocus);
            m_videoArea->addWidget(m_video);
        }
    }
    m_videoArea->setCurrentWidget(hasVideo && m_video ? m_video : m_namePanel);
}
