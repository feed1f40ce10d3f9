// SPDX-License-Identifier: GPL-3.0-or-later
// The remote page's backend over a recording command target: which entries
// the phone is offered and under which ids, what each call asks of the
// commands (with the origin 遥控 and the phone's address), and the status.
#include "fakecommandtarget.h"
#include "remotecommands.h"

#include <QTest>

using namespace announcer;

namespace {

using Call = FakeCommandTarget::Call;
using State = ICommandTarget::State;

const QString Phone = u"192.168.1.23"_qs;

QList<ICommandTarget::Entry> catalogue() {
    return {{u"欢迎语音"_qs, u"欢迎光临"_qs, true},
            {u"工具"_qs, u"主页"_qs, false},
            {u"提醒"_qs, u"保管好财物"_qs, true},
            {u"提醒"_qs, u"保管好财物"_qs, true},
            {u"工具"_qs, u"记事本"_qs, false}};
}

} // namespace

class TestRemoteCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Only sound entries are offered, in the list's order; each id plays
    // its own entry (of two with one caption, the one shown), and an id the
    // list has not plays nothing.
    void entriesAndPlays() {
        FakeCommandTarget target;
        target.list = catalogue();
        RemoteCommands remote(target, {});
        const QList<IRemoteBackend::Entry> offered = remote.entries();
        QCOMPARE(offered.size(), 3);
        QCOMPARE(offered[0].caption, u"欢迎光临"_qs);
        QCOMPARE(offered[1].group, u"提醒"_qs);
        QCOMPARE(offered[2].caption, u"保管好财物"_qs);
        QVERIFY(offered[1].id != offered[2].id);

        QVERIFY(remote.play(offered[2].id, Phone));
        QVERIFY(remote.play(offered[0].id, Phone));
        QVERIFY(!remote.play(u"AAAAAAAAAAAAAAAA"_qs, Phone));
        QVERIFY(!remote.play(u"/home/x.wav"_qs, Phone));
        QCOMPARE(
            target.calls,
            (QList<Call>{{u"entry"_qs, u"3 提醒|保管好财物"_qs, PlayOrigin::Remote, Phone},
                         {u"entry"_qs, u"0 欢迎语音|欢迎光临"_qs, PlayOrigin::Remote, Phone}}));
    }

    // The ids follow the catalogue as it is at each call: an entry that
    // keeps its group, caption and place keeps its id and plays where it
    // now is; the id of an entry that went plays nothing.
    void catalogueChangesBetweenCalls() {
        FakeCommandTarget target;
        target.list = catalogue();
        RemoteCommands remote(target, {});
        const QList<IRemoteBackend::Entry> before = remote.entries();
        target.list.removeFirst();
        target.list.prepend({u"新"_qs, u"新会员"_qs, true});
        target.list.prepend({u"新"_qs, u"开业"_qs, true});
        QVERIFY(!remote.play(before[0].id, Phone));
        QVERIFY(remote.play(before[2].id, Phone));
        QCOMPARE(target.calls,
                 (QList<Call>{{u"entry"_qs, u"4 提醒|保管好财物"_qs, PlayOrigin::Remote, Phone}}));
        QCOMPARE(remote.entries().size(), 4);
    }

    // Speech in the language asked for, with the phone's address; the
    // commands' refusal is the phone's answer. A stop is the phone's too.
    void sayAndStop() {
        FakeCommandTarget target;
        RemoteCommands remote(target, {});
        QCOMPARE(remote.say(u"请到前台"_qs, IRemoteBackend::Language::Chinese, Phone),
                 std::nullopt);
        QCOMPARE(remote.say(u"Welcome"_qs, IRemoteBackend::Language::English, Phone), std::nullopt);
        remote.stopAll(Phone);
        QCOMPARE(target.calls,
                 (QList<Call>{{u"say zh"_qs, u"请到前台"_qs, PlayOrigin::Remote, Phone},
                              {u"say en"_qs, u"Welcome"_qs, PlayOrigin::Remote, Phone},
                              {u"stop"_qs, {}, PlayOrigin::Remote, Phone}}));
        target.sayResult =
            CommandResult::failed(u"正在把文字保存为声音文件，请保存完成后再试。"_qs);
        QCOMPARE(remote.say(u"你好"_qs, IRemoteBackend::Language::Chinese, Phone),
                 std::optional<QString>(target.sayResult.message));
    }

    // What plays (paused said so; a clip left stopped is not playing) and
    // what the schedule has next, asked at each call.
    void status() {
        FakeCommandTarget target;
        std::optional<IRemoteBackend::NextEntry> next;
        RemoteCommands remote(target, [&next] { return next; });
        struct Case {
            State state;
            const char* title;
            const char* playing;
        };
        for (const Case& k : {Case{State::Playing, "欢迎光临", "欢迎光临"},
                              Case{State::Playing, "语音合成", "语音合成"},
                              Case{State::Paused, "欢迎光临", "欢迎光临（已暂停）"},
                              Case{State::Stopped, "欢迎光临", ""}}) {
            target.now.state = k.state;
            target.now.title = QString::fromUtf8(k.title);
            QCOMPARE(remote.status().playing, QString::fromUtf8(k.playing));
        }
        QVERIFY(!remote.status().next);
        next = IRemoteBackend::NextEntry{u"22:00:00"_qs, u"close.mp3"_qs};
        const std::optional<IRemoteBackend::NextEntry> shown = remote.status().next;
        QVERIFY(shown);
        QCOMPARE(shown->time, u"22:00:00"_qs);
        QCOMPARE(shown->file, u"close.mp3"_qs);
    }
};

QTEST_GUILESS_MAIN(TestRemoteCommands)
#include "test_remotecommands.moc"
