// SPDX-License-Identifier: GPL-3.0-or-later
// The icon theme caches against real caches written by gtk-update-icon-cache
// and against Qt's own lookup: whatever they call absent, Qt does not find.

#include "iconthemecaches.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>

using namespace announcer;

namespace {

//! A folder of icon themes: "Test" inherits "Parent", both and hicolor hold
//! a few PNG icons, and "pixmaps" holds an unthemed one; every theme folder
//! has its cache, newer than its folders.
class ThemeRoot {
public:
    ThemeRoot() {
        addTheme(u"Test"_qs, u"Parent"_qs, {u"in-test"_qs});
        addTheme(u"Parent"_qs, {}, {u"in-parent"_qs});
        addTheme(u"hicolor"_qs, {}, {u"in-hicolor"_qs});
        QDir().mkpath(Pixmaps());
        writePng(Pixmaps() + u"/unthemed.png"_qs);
        for (const QString& theme : {u"Test"_qs, u"Parent"_qs, u"hicolor"_qs})
            updateCache(theme);
    }
    [[nodiscard]] QString Path() const { return m_dir.path(); }
    [[nodiscard]] QString Pixmaps() const { return Path() + u"/pixmaps"_qs; }
    [[nodiscard]] QString Theme(const QString& theme) const { return Path() + u'/' + theme; }

    //! Makes Qt look for icons here only, in theme "Test".
    void Use() const {
        QIcon::setThemeSearchPaths({Path()});
        QIcon::setFallbackSearchPaths({Pixmaps()});
        QIcon::setThemeName(u"Test"_qs);
    }
    //! Adds an icon to theme's folder after its cache was written.
    void AddIconLater(const QString& theme, const QString& name) {
        const QString file = Theme(theme) + u"/16x16/apps/"_qs + name + u".png"_qs;
        writePng(file);
        // Folder times have a resolution coarser than a test's steps: put the
        // change clearly after the cache.
        std::error_code error;
        std::filesystem::last_write_time(
            QFile::encodeName(Theme(theme) + u"/16x16/apps"_qs).toStdString(),
            std::filesystem::file_time_type::clock::now() + std::chrono::seconds(10), error);
        QVERIFY2(!error, error.message().c_str());
    }
    void updateCache(const QString& theme) {
        QProcess tool;
        tool.start(u"gtk-update-icon-cache"_qs, {u"--force"_qs, u"--quiet"_qs, Theme(theme)});
        QVERIFY2(tool.waitForFinished() && tool.exitCode() == 0,
                 qPrintable(tool.readAllStandardError()));
        // Newer than every folder, however coarse the clock.
        QFile cache(Theme(theme) + u"/icon-theme.cache"_qs);
        QVERIFY(cache.open(QIODevice::ReadWrite));
        QVERIFY(cache.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                  QFileDevice::FileModificationTime));
    }

private:
    void addTheme(const QString& theme, const QString& parent, const QStringList& icons) {
        QDir().mkpath(Theme(theme) + u"/16x16/apps"_qs);
        QFile index(Theme(theme) + u"/index.theme"_qs);
        QVERIFY(index.open(QIODevice::WriteOnly));
        QByteArray text = "[Icon Theme]\nName=" + theme.toUtf8() + "\n";
        if (!parent.isEmpty())
            text += "Inherits=" + parent.toUtf8() + "\n";
        text += "Directories=16x16/apps\n\n[16x16/apps]\nSize=16\nType=Fixed\n";
        index.write(text);
        for (const QString& icon : icons)
            writePng(Theme(theme) + u"/16x16/apps/"_qs + icon + u".png"_qs);
    }
    static void writePng(const QString& file) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(file, "PNG"));
    }

    QTemporaryDir m_dir;
};

} // namespace

class TestIconThemeCaches : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable(u"gtk-update-icon-cache"_qs).isEmpty())
            QSKIP("gtk-update-icon-cache is not installed");
    }

    void answersAsQtFinds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("lacks");
        QTest::newRow("in the theme") << u"in-test"_qs << false;
        QTest::newRow("in the inherited theme") << u"in-parent"_qs << false;
        QTest::newRow("in hicolor") << u"in-hicolor"_qs << false;
        QTest::newRow("unthemed") << u"unthemed"_qs << false;
        QTest::newRow("nowhere") << u"audio-x-wav"_qs << true;
        // Qt's lookup falls back to "in-test" for this name, but it is not
        // the icon asked for.
        QTest::newRow("nowhere, its stem somewhere") << u"in-test-x"_qs << true;
        QTest::newRow("no name") << QString() << false;
    }
    void answersAsQtFinds() {
        QFETCH(QString, name);
        QFETCH(bool, lacks);
        ThemeRoot root;
        root.Use();
        QCOMPARE(IconThemeCaches().Lacks(name), lacks);
        if (!name.isEmpty())
            QCOMPARE(QIcon::hasThemeIcon(name), !lacks);
    }

    // Whatever keeps a cache from speaking for every folder leaves the answer
    // to Qt: it never calls absent an icon Qt would find.
    void saysNothingWithoutWholeCurrentCaches_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("an icon added after the cache") << u"added"_qs;
        QTest::newRow("a theme folder without a cache") << u"no cache"_qs;
        QTest::newRow("a theme without an index") << u"no index"_qs;
        QTest::newRow("a cache cut short") << u"cut"_qs;
        QTest::newRow("a cache of garbage") << u"garbage"_qs;
        QTest::newRow("a cache whose bucket loops") << u"loop"_qs;
        QTest::newRow("no theme") << u"no theme"_qs;
    }
    void saysNothingWithoutWholeCurrentCaches() {
        QFETCH(QString, damage);
        ThemeRoot root;
        root.Use();
        const QString hicolorCache = root.Theme(u"hicolor"_qs) + u"/icon-theme.cache"_qs;
        const auto rewrite = [&](const std::function<void(QByteArray&)>& change) {
            QFile file(hicolorCache);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray data = file.readAll();
            file.close();
            change(data);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(data);
            file.close();
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                     QFileDevice::FileModificationTime));
        };
        if (damage == u"added") {
            root.AddIconLater(u"Parent"_qs, u"audio-x-wav"_qs);
        } else if (damage == u"no cache") {
            QVERIFY(QFile::remove(hicolorCache));
        } else if (damage == u"no index") {
            QVERIFY(QFile::remove(root.Theme(u"Parent"_qs) + u"/index.theme"_qs));
        } else if (damage == u"cut") {
            rewrite([](QByteArray& data) { data.truncate(10); });
        } else if (damage == u"garbage") {
            rewrite([](QByteArray& data) { data.fill('\xff'); });
        } else if (damage == u"loop") {
            // Every bucket leads to an icon whose next icon is itself.
            rewrite([](QByteArray& data) {
                const auto at = [&](int offset) {
                    const auto* p = reinterpret_cast<const uchar*>(data.constData()) + offset;
                    return int(p[0]) << 24 | int(p[1]) << 16 | int(p[2]) << 8 | int(p[3]);
                };
                const int hash = at(4);
                const int buckets = at(hash);
                char someIcon[4] = {};
                for (int b = 0; b < buckets; ++b) {
                    char* bucket = data.data() + hash + 4 + 4 * b;
                    if (at(hash + 4 + 4 * b) != -1) {
                        std::memcpy(someIcon, bucket, 4);
                        std::memcpy(data.data() + at(hash + 4 + 4 * b), bucket, 4);
                    }
                }
                for (int b = 0; b < buckets; ++b) {
                    if (at(hash + 4 + 4 * b) == -1)
                        std::memcpy(data.data() + hash + 4 + 4 * b, someIcon, 4);
                }
            });
        } else if (damage == u"no theme") {
            QIcon::setThemeName(QString());
        }
        QVERIFY(!IconThemeCaches().Lacks(u"audio-x-wav"_qs));
        if (damage == u"added")
            QVERIFY(QIcon::hasThemeIcon(u"audio-x-wav"_qs)); // Qt finds it
        // What is present stays present.
        QVERIFY(!IconThemeCaches().Lacks(u"in-test"_qs));
    }

    // The system's own themes, if installed: nothing called absent is found
    // by Qt, and the name that made the check worth having is answered.
    void agreesWithQtOnTheSystemThemes() {
        QIcon::setThemeSearchPaths({u"/usr/share/icons"_qs});
        QIcon::setFallbackSearchPaths({u"/usr/share/pixmaps"_qs});
        QIcon::setThemeName(u"Adwaita"_qs);
        if (!QFileInfo::exists(u"/usr/share/icons/Adwaita/icon-theme.cache"_qs))
            QSKIP("the Adwaita icon theme with its cache is not installed");
        const IconThemeCaches caches;
        for (const QString& name :
             {u"audio-x-wav"_qs, u"audio-mpeg"_qs, u"audio-x-generic"_qs, u"folder"_qs,
              u"text-x-generic"_qs, u"application-x-executable"_qs, u"video-x-generic"_qs}) {
            if (caches.Lacks(name))
                QVERIFY2(!QIcon::hasThemeIcon(name), qPrintable(name));
        }
        QVERIFY(!caches.Lacks(u"audio-x-generic"_qs));
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    TestIconThemeCaches test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_iconthemecaches.moc"
