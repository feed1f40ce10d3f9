// SPDX-License-Identifier: GPL-3.0-or-later
#include "engineloader.h"
#include "enginemodule.h"
#include "mediaengineproxy.h"
#include "mediarouter.h"
#include "modulefilecheck.h"
#include "speechenginemodule.h"
#include "speechengineproxy.h"
#include "speecherror.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <elf.h>

#include <cstddef>
#include <cstring>

#include <unistd.h>

using namespace announcer;
using Verdict = ModuleFileCheck::Verdict;

namespace {

// PROGRAM_DIR is a string literal set by the build, joined to the file name at compile time. Each
// damaged variant below that is cut or patched starts from a real built module.
const QString Real = QStringLiteral(PROGRAM_DIR "/announcer-espeak.so");

// Gives an empty array when the file can't be opened, so callers test the size before they use the
// bytes.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as failure. Empty bytes still succeed: opening creates the file, and 0
// written equals size 0, which the "empty" row relies on.
bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

//! Where the real module's parts lie: its program headers and loadable segments.
struct Layout {
    // Segments stay in program header order, which the callers depend on when they take the second
    // or the last one.
    Elf64_Ehdr header{};
    QList<Elf64_Phdr> loads;
};

// Needs a whole 64-bit ELF file, because the header and the table are read with no check against
// the array's size. The structures are copied out rather than cast, so the array's alignment
// doesn't matter.
Layout LayoutOf(const QByteArray& elf) {
    Layout layout;
    std::memcpy(&layout.header, elf.constData(), sizeof layout.header);
    for (int i = 0; i < layout.header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        std::memcpy(&segment,
                    elf.constData() + layout.header.e_phoff + qsizetype(i) * sizeof segment,
                    sizeof segment);
        // A segment without bytes in the file has nothing to cut, and as the last entry it would
        // give a wrong end for the file's loaded part.
        if (segment.p_type == PT_LOAD && segment.p_filesz > 0)
            layout.loads << segment;
    }
    return layout;
}

//! elf cut in the middle of its code, as an interrupted copy leaves it.
QByteArray CutInCode(const QByteArray& elf) {
    // Takes the second loadable segment as the code. With offset 4096 and file size 8192 the cut
    // keeps 4096 + 4096 = 8192 bytes, so the headers stay intact and still promise more than the
    // file holds.
    const Elf64_Phdr& code = LayoutOf(elf).loads.value(1);
    return elf.left(qsizetype(code.p_offset + code.p_filesz / 2));
}

} // namespace

// A module's file is looked at before the dynamic loader maps it: a file cut
// short, or one made for another machine, is never loaded (the loader would
// die of SIGBUS on the first), counts as missing, and the error names the
// file and says what is wrong with it.
class TestEngineModule : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QByteArray m_real;
    Layout m_layout;

    //! A folder holding the module name made of bytes.
    QString folderWith(const QString& name, const QByteArray& bytes) {
        // The counter gives each call a fresh folder, so files of the same module name can exist
        // side by side. An empty return means the folder or the file couldn't be made.
        static int n = 0;
        const QString folder = m_dir.filePath(QString::number(++n));
        if (!QDir().mkpath(folder) || !Write(folder + u'/' + name, bytes))
            return {};
        return folder;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_real = ReadAll(Real);
        // Stops here if the module couldn't be read, before LayoutOf copies from the array.
        QVERIFY(m_real.size() > 4096);
        m_layout = LayoutOf(m_real);
        // CutInCode takes the segment at index 1, so there must be at least two.
        QVERIFY(m_layout.loads.size() >= 2);
        // The baseline for the rows below: the untouched file passes, so a bad verdict comes from
        // the change made to it.
        QCOMPARE(ModuleFileCheck::check(Real).verdict, Verdict::Whole);
    }

    void damagedModules_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<QString>("says");
        const Layout& l = m_layout;
        const auto cut = [&](quint64 size) { return m_real.left(qsizetype(size)); };
        // The end of the program header table. With a table at 64 and 9 entries of 56 bytes this
        // is 568; the row cuts half an entry earlier, at 540, and expects 568 in the message.
        const quint64 table = l.header.e_phoff + quint64(l.header.e_phnum) * sizeof(Elf64_Phdr);
        const Elf64_Phdr& last = l.loads.last();
        QTest::newRow("empty") << QByteArray() << Verdict::Damaged << u"文件是空的"_qs;
        QTest::newRow("inside the magic") << cut(2) << Verdict::Damaged << u"文件不完整"_qs;
        // The 64-bit ELF header takes 64 bytes, so 40 leaves the magic whole but the header
        // incomplete.
        QTest::newRow("inside the ELF header") << cut(40) << Verdict::Damaged << u"文件不完整"_qs;
        QTest::newRow("inside the program headers")
            << cut(table - sizeof(Elf64_Phdr) / 2) << Verdict::Damaged
            << QStringLiteral("应至少有 %1 字节").arg(table);
        QTest::newRow("inside a code segment")
            << CutInCode(m_real) << Verdict::Damaged << u"文件不完整"_qs;
        // The smallest size at which this row isn't short is the end of the last loadable segment:
        // the message must name that sum, not the original file's size.
        QTest::newRow("one byte short")
            << cut(last.p_offset + last.p_filesz - 1) << Verdict::Damaged
            << QStringLiteral("应至少有 %1 字节").arg(last.p_offset + last.p_filesz);
        // The size is right here, so only the content can give the file away.
        QTest::newRow("zeros, as a copy into a preallocated file leaves")
            << QByteArray(m_real.size(), '\0') << Verdict::Damaged << u"不是程序库文件"_qs;
        QTest::newRow("a text file")
            << QByteArray("#!/bin/sh\nexit 0\n") << Verdict::Damaged << u"不是程序库文件"_qs;

        // Each patched copy changes one header field and keeps the full length, so the verdict
        // can't come from a size check. Writing detaches the copy and leaves m_real as it was.
        QByteArray arm = m_real;
        const Elf64_Half aarch64 = EM_AARCH64;
        std::memcpy(arm.data() + offsetof(Elf64_Ehdr, e_machine), &aarch64, sizeof aarch64);
        QTest::newRow("another machine") << arm << Verdict::Foreign << u"架构不符：这是 ARM64"_qs;
        QByteArray elf32 = m_real;
        // The identification bytes open the file, so EI_CLASS and EI_DATA index straight into the
        // array.
        elf32[EI_CLASS] = char(ELFCLASS32);
        QTest::newRow("32-bit") << elf32 << Verdict::Foreign << u"架构不符：这是 32 位"_qs;
        QByteArray bigEndian = m_real;
        bigEndian[EI_DATA] = char(ELFDATA2MSB);
        QTest::newRow("other byte order") << bigEndian << Verdict::Foreign << u"字节序"_qs;
        // Right machine but wrong file type: this counts as Damaged, not Foreign.
        QByteArray executable = m_real;
        const Elf64_Half exec = ET_EXEC;
        std::memcpy(executable.data() + offsetof(Elf64_Ehdr, e_type), &exec, sizeof exec);
        QTest::newRow("not a shared library") << executable << Verdict::Damaged << u"共享库"_qs;
    }

    // Runs once for each row, first through the check alone and then through EngineModule, whose
    // error has to carry the check's own reason and the quoted path.
    void damagedModules() {
        QFETCH(QByteArray, bytes);
        QFETCH(Verdict, verdict);
        QFETCH(QString, says);
        const QString name = QString::fromUtf16(SpeechEngineModule::FileName);
        const QString folder = folderWith(name, bytes);
        QVERIFY(!folder.isEmpty());
        const QString path = folder + u'/' + name;

        const ModuleFileCheck::Result check = ModuleFileCheck::check(path);
        QCOMPARE(check.verdict, verdict);
        QVERIFY2(check.reason.contains(says), qPrintable(check.reason));

        // Never handed to the dynamic loader: this process would not survive it.
        EngineModule module(name);
        QVERIFY(!module.load({folder}));
        QVERIFY2(module.error().contains(u'“' + path + u'”') &&
                     module.error().contains(check.reason),
                 qPrintable(module.error()));
        // The file does exist, so the error mustn't claim otherwise.
        QVERIFY(!module.error().contains(u"No such file"_qs));
    }

    // A damaged module in the first folder is passed over for a whole one
    // in the next; reported only when no whole one is found.
    void aDamagedModuleCountsAsMissing() {
        const QString name = QString::fromUtf16(SpeechEngineModule::FileName);
        const QString damaged = folderWith(name, CutInCode(m_real));
        const QString empty = m_dir.filePath(u"none"_qs);
        QVERIFY(QDir().mkpath(empty));

        EngineModule module(name);
        // The empty folder comes first, yet the error must tell of the damaged file found after it
        // rather than of a missing one.
        QVERIFY(!module.load({empty, damaged}));
        QVERIFY2(module.error().contains(u"已损坏"_qs) && module.error().contains(damaged),
                 qPrintable(module.error()));
        EngineModule found(name);
        // The second folder's library is whole, so loading succeeds even though it lacks the entry
        // point; that shows only when the symbol is looked up.
        QVERIFY2(found.load({damaged, QStringLiteral(NOENTRY_MODULES)}), qPrintable(found.error()));
        // The one loaded is the next folder's: its missing entry point names it.
        QVERIFY(!found.symbol(SpeechEngineModule::FactoryName));
        QVERIFY2(found.error().contains(QStringLiteral(NOENTRY_MODULES)),
                 qPrintable(found.error()));
    }

    // What else can be wrong, said in the window's language.
    void otherFailuresSayWhatIsWrong() {
        const QString name = QString::fromUtf16(SpeechEngineModule::FileName);
        EngineModule noEntry(name);
        // loadEntry loads the module and looks up its entry in one call, so it fails here although
        // the library itself loads.
        QVERIFY(!noEntry.loadEntry<SpeechEngineModule::Factory>(SpeechEngineModule::FactoryName,
                                                                {QStringLiteral(NOENTRY_MODULES)}));
        QVERIFY2(noEntry.error().contains(u"缺少入口函数 announcerSpeechEngine"_qs) &&
                     noEntry.error().contains(QStringLiteral(NOENTRY_MODULES)),
                 qPrintable(noEntry.error()));

        const QString empty = m_dir.filePath(u"nothing"_qs);
        QVERIFY(QDir().mkpath(empty));
        EngineModule missing(name);
        QVERIFY(!missing.load({empty}));
        QVERIFY2(missing.error().startsWith(u"找不到模块文件 announcer-espeak.so"_qs) &&
                     missing.error().contains(empty),
                 qPrintable(missing.error()));

        if (geteuid() != 0) { // root reads every file
            const QString locked = folderWith(name, m_real);
            // Leaves the owner write permission only, so the file is found but can't be opened for
            // reading.
            QVERIFY(QFile::setPermissions(locked + u'/' + name, QFile::WriteOwner));
            EngineModule unreadable(name);
            QVERIFY(!unreadable.load({locked}));
            QVERIFY2(unreadable.error().contains(u"没有读取权限"_qs),
                     qPrintable(unreadable.error()));
        }
    }

    // The program's loader with every module cut short: it stays up, files
    // play nothing, and speech raises the box that names the damaged file.
    void theLoaderSurvivesTruncatedModules() {
        const QString folder = m_dir.filePath(u"program"_qs);
        QVERIFY(QDir().mkpath(folder));
        for (const char* name : {"announcer-espeak.so", "announcer-sound.so", "announcer-mpv.so"}) {
            const QByteArray whole = ReadAll(QStringLiteral(PROGRAM_DIR "/") + QLatin1String(name));
            QVERIFY(!whole.isEmpty());
            QVERIFY(Write(folder + u'/' + QLatin1String(name), CutInCode(whole)));
        }
        MediaEngineProxy media;
        SpeechEngineProxy speech;
        EngineLoader loader(media, speech);
        // Both spies are attached before start, so no signal can come before they listen.
        QSignalSpy fullSettled(&loader, &EngineLoader::fullMediaSettled);
        QSignalSpy speechSettled(&loader, &EngineLoader::speechSettled);
        loader.start({folder});
        QVERIFY(fullSettled.wait(10000));
        QVERIFY(loader.router()->fullEngine().failed());
        // Speech may have settled during the wait above; wait() looks only for a new signal, so
        // the count is tested first.
        QVERIFY(speechSettled.size() == 1 || speechSettled.wait(10000));
        try {
            speech.require();
            QFAIL("no error raised");
        } catch (const ESpeechError& error) {
            // Only the start is compared, since details may follow the reason.
            const QString expected = u"无法加载语音合成引擎。模块文件“"_qs + folder +
                                     u"/announcer-espeak.so”已损坏：文件不完整"_qs;
            QVERIFY2(error.message().startsWith(expected), qPrintable(error.message()));
        }
    }
};

QTEST_MAIN(TestEngineModule)
#include "test_enginemodule.moc"
