// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcecore.h"
#include "busservice.h"
#include "commandclient.h"
#include "commandline.h"
#include "cornerwidget.h"
#include "datafolder.h"
#include "engineloader.h"
#include "errorguard.h"
#include "exception.h"
#include "hotkeycontroller.h"
#include "hotkeydialog.h"
#include "mediaengineproxy.h"
#include "paths.h"
#include "qtclocktimer.h"
#include "qtdialogs.h"
#include "readingcommand.h"
#include "remotecommands.h"
#include "remotecontrol.h"
#include "remotelog.h"
#include "remotesettings.h"
#include "requesthandler.h"
#include "singleinstance.h"
#include "speechengineproxy.h"
#include "startuptimeline.h"
#include "systemtimesource.h"
#include "tfrmmain.h"
#include "translations.h"
#include "usersettings.h"
#include "xdgdesktop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QSystemTrayIcon>

#include <cstdio>
#include <memory>
#include <optional>

using namespace announcer;

namespace {

//! A copy runs in folder but did not answer the start: said on standard
//! error and in a box, rather than ending without a word.
void reportNoAnswer(const QString& folder) {
    const QString text = QCoreApplication::translate(
                             "announcer::Program",
                             "朔岚播报台已在数据文件夹 %1 "
                             "中运行，但没有响应。请稍候再打开；如果它一直没有响应，请先结束它。")
                             .arg(QDir::toNativeSeparators(folder));
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    QMessageBox::warning(nullptr, QCoreApplication::translate("announcer::Program", "朔岚播报台"),
                         text);
}

//! The command line's answers that need no window: help, version, the
//! reading of a text, a command for the running copy, and wrong arguments.
std::optional<int> runWithoutWindow(int argc, char** argv, const QStringList& arguments,
                                    const CommandLine& line) {
    // The help's usage line names the program as the application does.
    const auto print = [&](QString (*text)()) {
        QCoreApplication app(argc, argv);
        Translations::install();
        std::fputs((text() + u'\n').toLocal8Bit().constData(), stdout);
        return 0;
    };
    switch (line.action) {
    case CommandLine::Action::Help:
        return print(&CommandLine::helpText);
    case CommandLine::Action::Version:
        return print(&CommandLine::versionText);
    case CommandLine::Action::Error: {
        // Parsed again once the user's language is installed, for its words.
        QCoreApplication app(argc, argv);
        Translations::install();
        const QString error = CommandLine::parse(arguments, QDir::currentPath()).error;
        std::fprintf(
            stderr, "announcer: %s\n%s\n", error.toLocal8Bit().constData(),
            QCoreApplication::translate("announcer::Program", "用 announcer --help 查看选项。")
                .toLocal8Bit()
                .constData());
        return int(CommandLine::Usage);
    }
    case CommandLine::Action::Reading:
        return readingCommand(argc, argv, line.readingText);
    case CommandLine::Action::Send:
        return sendCommand(argc, argv, line.request);
    case CommandLine::Action::Run:
        break;
    }
    return std::nullopt;
}

} // namespace

// The program reads no environment variable of its own; its command line is
// CommandLine's. Without a command it shows the window: --minimized, which
// the autostart entry passes, starts it hidden in the tray (minimised where
// the desktop has no tray). One copy runs per data folder: a second start
// there brings the running window to the front and ends, and --play, --say
// and --stop are carried out by the running copy.
int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine commandLine = CommandLine::parse(arguments, QDir::currentPath());
    if (const std::optional<int> code = runWithoutWindow(argc, argv, arguments, commandLine))
        return *code;
    // Every sound stream of this program (media and speech) carries the role
    // "announcement", so a sound server's ducking module can lower other
    // programs' music while it plays (see the README). A role the user set
    // for the program stands.
    if (!qEnvironmentVariableIsSet("PULSE_PROP_OVERRIDE"))
        qputenv("PULSE_PROP_OVERRIDE", "media.role=announcement");
    // The desktop's mixer shows the program's icon beside its streams.
    if (!qEnvironmentVariableIsSet("PULSE_PROP"))
        qputenv("PULSE_PROP", "application.icon_name=announcer");
    QApplication app(argc, argv);
    StartupTimeline::mark("application made");
    Translations::install();
    // Ties the windows to the menu entry (its name and icon): the Wayland
    // application id, and the desktop file hint on X11.
    QGuiApplication::setDesktopFileName(QStringLiteral(ANNOUNCER_APP_ID));
    const bool startMinimized = commandLine.minimized;
    // The folder whose catalogue and schedule this copy plays, computed here
    // once: the window and the single-copy guard both go by it. An installed
    // program's folder is read-only; its data then lives in the user's folder.
    const QString exePath =
        DataFolder::choose(Paths::applicationExePath(), DataFolder::userFolder());
    SingleInstance instance(exePath);
    const SingleInstance::Outcome guard = instance.start();
    StartupTimeline::mark("single copy settled");
    switch (guard) {
    case SingleInstance::Outcome::Activated:
        return 0;
    case SingleInstance::Outcome::NoAnswer:
        reportNoAnswer(exePath);
        return 1;
    case SingleInstance::Outcome::Running:
    case SingleInstance::Outcome::Unguarded:
        break;
    }

    // Outside a desktop session no icon theme is chosen and every file gets
    // the same blank page; use the freedesktop theme installed with us then.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor") {
        for (const QString& path : QIcon::themeSearchPaths()) {
            if (QDir(path + u"/Adwaita"_qs).exists()) {
                QIcon::setThemeName(u"Adwaita"_qs);
                break;
            }
        }
    }

    // The engines load from their modules after the window's first paint;
    // until then the core holds proxies that keep what it is asked.
    SpeechEngineProxy speechEngine;
    auto mediaEngine = std::make_unique<MediaEngineProxy>();
    MediaEngineProxy& mediaProxy = *mediaEngine;

    const auto desktop = std::make_shared<XdgDesktop>();
    const auto timeSource = std::make_shared<SystemTimeSource>();
    AnnounceCoreParts coreParts;
    coreParts.exePath = exePath;
    coreParts.desktop = desktop;
    coreParts.mediaEngine = std::move(mediaEngine);
    coreParts.speechEngine = [&speechEngine]() -> ISpeechEngine& { return speechEngine; };
    coreParts.timeSource = timeSource;
    // What the program does; the window and every other way in call it.
    const auto core = std::make_shared<AnnounceCore>(std::move(coreParts));

    MainWindowParts parts;
    parts.desktop = desktop;
    parts.dialogs = std::make_shared<QtDialogs>();
    parts.core = core;
    parts.timeSource = timeSource;
    parts.clockTimer = std::make_unique<QtClockTimer>();
    parts.soundRecorders = [](QString& error) { return EngineLoader::makeSoundRecorder(error); };

    TFrmMain FrmMain{std::move(parts)};
    StartupTimeline::mark("window made");
    // An error box shown while no window is active (a tick's, with the window
    // in the tray) is the main window's, and comes back with it.
    ErrorGuard::setOwnerWindow(&FrmMain);
    // A later start in this folder: back from the tray and to the front, as
    // a press on the tray icon brings it.
    QObject::connect(&instance, &SingleInstance::activateRequested, core.get(),
                     [&core] { core->show(); });
    // The ways in from outside the window call the core's commands: those of
    // later starts first.
    RequestHandler requests(*core);
    instance.setRequestHandler(
        [&requests](const QByteArray& line) { return requests.answer(line); });
    // MPRIS and the program's own interface on the session bus.
    BusService bus(*core, QStringLiteral(ANNOUNCER_APP_ID));
    // Global hotkeys, as the user set them (off at first), and their dialog.
    HotkeyController hotkeys(*core, [] { return IGlobalShortcuts::forThisDesktop(); });
    hotkeys.apply(HotkeySettings::load());
    FrmMain.cornerWidget->addMenuAction(
        QCoreApplication::translate("announcer::Program", "快捷键…"),
        guarded([&FrmMain, &hotkeys, &core] {
            auto* dialog = new HotkeyDialog(hotkeys, core->entries(), &FrmMain);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
        }));
    // The remote page, off until 手机遥控… turns it on; what it says is due
    // next is the schedule's, as the window shows it.
    RemoteCommands remoteCommands(*core, [&FrmMain]() -> std::optional<IRemoteBackend::NextEntry> {
        const std::optional<ScheduleEntry> next = FrmMain.nextScheduledEntry();
        if (!next)
            return std::nullopt;
        return IRemoteBackend::NextEntry{next->Time, next->FileName};
    });
    std::unique_ptr<RemoteControl> remote;
    try {
        remote = std::make_unique<RemoteControl>(remoteCommands, RemoteSettings::load());
    } catch (const Exception& error) {
        // No random bytes for a key: the program runs without its remote page.
        qCWarning(lcRemote).noquote() << "The remote page is not available:" << error.message();
    }
    if (remote) {
        FrmMain.cornerWidget->addMenuAction(
            QCoreApplication::translate("announcer::Program", "手机遥控…"),
            guarded([&FrmMain, &remote] { remote->showDialog(&FrmMain); }));
    }
    // The speech engine asked first, where the user named one (another
    // engine's module joins the list of EngineOptions).
    EngineOptions engineOptions;
    engineOptions.speechEngine = UserSettings::Open()->value(u"speech/engine"_qs).toString();
    EngineLoader engines(mediaProxy, speechEngine, engineOptions);
    if (!startMinimized) {
        engines.startAfterFirstPaint(&FrmMain);
        bus.startAfterFirstPaint(&FrmMain);
        StartupTimeline::markFirstPaint(&FrmMain);
        FrmMain.show();
        StartupTimeline::mark("window shown");
    } else {
        // No first paint to wait for, and the schedule needs its player.
        FrmMain.useThemeIcon();
        engines.start();
        bus.start(QDBusConnection::sessionBus());
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            FrmMain.showMinimized();
        // else the window stays hidden; a press on the tray icon shows it.
    }
    const int code = app.exec();
    return code;
}
