// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlog.h"
#include "playlogmodel.h"
#include "testfiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace announcer;

namespace {

QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), u"yyyy-MM-dd HH:mm:ss"_qs);
}

//! The log's lines as PlayLog reads them all at once: the order the model
//! is to show.
QString readAll(const PlayLog& log) {
    QStringList lines;
    for (const PlayLogLine& line : log.readAll())
        lines << line.toText();
    return lines.join(u'\n');
}

//! lines lines in the month of first, a few seconds apart, clip names repeating.
QByteArray month(const char* first, int lines) {
    QByteArray text;
    const QDateTime start = at(first);
    for (int i = 0; i < lines; ++i)
        text += start.addSecs(i * 7).toString(u"yyyy-MM-dd HH:mm:ss"_qs).toUtf8() +
                (i % 3 ? "\t定时\t已播放\t/voice/" : "\t双击\t被打断（1.5秒）\t/voice/") +
                QByteArray::number(i % 40) + ".wav\n";
    return text;
}

//! Waits until model has read the log.
void waitLoaded(PlayLogModel& model) {
    QSignalSpy loaded(&model, &PlayLogModel::loaded);
    QVERIFY(loaded.wait(30'000));
}

} // namespace

// The viewer's model of the play log: read in the background, newest
// first, each line once, as the file says it, and lines written meanwhile
// and afterwards in their place.
class TestPlayLogModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    //! Lines as they are in the files, old ones too: newest first, lines of
    //! one second in the reverse of the file's order, a line written out of
    //! order in its place; lines that are not ours left out.
    void readsTheLinesAsTheyAre() {
        QTemporaryDir dir;
        PlayLog log(dir.filePath(u"log"_qs));
        WriteFile(log.fileOf(QDate(2026, 10, 1)),
                  "2026-10-01 08:00:00\t定时\t已播放\tD:\\old\\a.wav\r\n"
                  "2026-10-01 08:00:00\t双击\t文件不存在\t/b.wav\n"
                  "not a line of ours\n"
                  "2026-10-31 23:59:59\t语音\t已播放\t明天\\停电\n");
        WriteFile(log.fileOf(QDate(2026, 12, 1)),
                  "2026-12-16 22:00:05\t定时\t已播放\t/c.wav\n"
                  "2026-12-16 22:00:00\t定时\t延迟播放，被打断（1分05秒）\t/d.wav\n"
                  "2026-12-16 22:00:09\t定时\t已播放\t/voice/\xe6\xac");
        PlayLogModel model(log);
        QVERIFY(model.loading());
        waitLoaded(model);
        QVERIFY(!model.loading());
        QCOMPARE(model.shownText(),
                 u"2026-12-16 22:00:05\t定时\t已播放\t/c.wav\n"
                 "2026-12-16 22:00:00\t定时\t延迟播放，被打断（1分05秒）\t/d.wav\n"
                 "2026-10-31 23:59:59\t语音\t已播放\t明天\\停电\n"
                 "2026-10-01 08:00:00\t双击\t文件不存在\t/b.wav\n"
                 "2026-10-01 08:00:00\t定时\t已播放\tD:\\old\\a.wav"_qs);
        QCOMPARE(model.shownText(), readAll(log));
        QCOMPARE(model.days(),
                 (QList<QDate>{QDate(2026, 12, 16), QDate(2026, 10, 31), QDate(2026, 10, 1)}));
        QCOMPARE(model.index(1, PlayLogModel::OutcomeColumn).data().toString(),
                 u"延迟播放，被打断（1分05秒）"_qs);
        QCOMPARE(model.index(1, PlayLogModel::FileColumn).data(PlayLogModel::FileNameRole),
                 QVariant(u"d.wav"_qs));
        QCOMPARE(model.index(4, PlayLogModel::FileColumn).data(PlayLogModel::FileNameRole),
                 QVariant(u"a.wav"_qs));
        // What speech said is no file: no name to keep whole.
        QVERIFY(model.index(2, PlayLogModel::FileColumn)
                    .data(PlayLogModel::FileNameRole)
                    .toString()
                    .isEmpty());
    }

    //! Lines written while the log is read, to the month being read, to a
    //! month not read yet and to a month begun since, show once each, in
    //! their place; so do those written after.
    void linesWrittenWhileReadingShowOnce() {
        QTemporaryDir dir;
        PlayLog log(dir.filePath(u"log"_qs));
        WriteFile(log.fileOf(QDate(2026, 10, 1)), month("2026-10-01 00:00:00", 40'000));
        WriteFile(log.fileOf(QDate(2026, 11, 1)), month("2026-11-01 00:00:00", 40'000));
        WriteFile(log.fileOf(QDate(2026, 12, 1)), month("2026-12-01 00:00:00", 40'000));
        PlayLogModel model(log);
        for (const char* time : {"2026-12-01 00:00:07", "2026-10-02 12:00:00",
                                 "2027-01-01 00:00:00", "2026-12-30 08:00:00"})
            QVERIFY(log.append(
                {at(time), PlayOrigin::VoiceList, PlayOutcome::Played, u"/voice/new.wav"_qs}));
        waitLoaded(model);
        QCOMPARE(model.totalLines(), 3 * 40'000 + 4);
        QCOMPARE(model.rowCount(), 3 * 40'000 + 4);
        QCOMPARE(model.lineText(0), u"2027-01-01 00:00:00\t双击\t已播放\t/voice/new.wav"_qs);
        QCOMPARE(model.shownText(), readAll(log));
        log.append({at("2026-11-05 10:00:00"), PlayOrigin::Schedule, PlayOutcome::Missed,
                    u"/voice/missed.wav"_qs});
        QCOMPARE(model.shownText(), readAll(log));

        // Read again while lines are written: the same.
        model.reload();
        log.append({at("2027-01-01 00:00:00"), PlayOrigin::Schedule, PlayOutcome::Played,
                    u"/voice/again.wav"_qs});
        model.reload();
        waitLoaded(model);
        QCOMPARE(model.shownText(), readAll(log));
    }

    //! One day shown: its lines only; a line of that day written since
    //! shows in its place, one of another day does not (but its day is
    //! listed); all days again.
    void aDayShown() {
        QTemporaryDir dir;
        PlayLog log(dir.filePath(u"log"_qs));
        WriteFile(log.fileOf(QDate(2026, 12, 1)), "2026-12-15 09:00:00\t定时\t已播放\t/a.wav\n"
                                                  "2026-12-16 08:00:00\t定时\t已播放\t/b.wav\n"
                                                  "2026-12-16 22:00:00\t定时\t已播放\t/c.wav\n"
                                                  "2026-12-17 07:00:00\t定时\t已播放\t/d.wav\n");
        PlayLogModel model(log);
        waitLoaded(model);
        model.setDay(QDate(2026, 12, 16));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.lineText(0), u"2026-12-16 22:00:00\t定时\t已播放\t/c.wav"_qs);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy days(&model, &PlayLogModel::daysChanged);
        log.append(
            {at("2026-12-16 12:00:00"), PlayOrigin::VoiceList, PlayOutcome::Stopped, u"/e.wav"_qs});
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][1].toInt(), 1);
        QCOMPARE(model.lineText(1), u"2026-12-16 12:00:00\t双击\t已停止（0.0秒）\t/e.wav"_qs);
        QCOMPARE(days.size(), 0);
        log.append(
            {at("2026-12-18 12:00:00"), PlayOrigin::VoiceList, PlayOutcome::Played, u"/f.wav"_qs});
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(days.size(), 1);
        QCOMPARE(model.days().first(), QDate(2026, 12, 18));
        model.setDay({});
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(model.shownText(), readAll(log));
        // A day without lines shows none.
        model.setDay(QDate(2025, 1, 1));
        QCOMPARE(model.rowCount(), 0);
        log.append(
            {at("2025-01-01 12:00:00"), PlayOrigin::VoiceList, PlayOutcome::Played, u"/g.wav"_qs});
        QCOMPARE(model.rowCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestPlayLogModel)
#include "test_playlogmodel.moc"
