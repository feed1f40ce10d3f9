// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "iremotebackend.h"
#include "remotecatalogue.h"

#include <QStringList>
#include <QThread>

#include <atomic>

namespace announcer {

//! A remote backend over a small catalogue that records every call as a
//! line ("play ID PEER", "say zh TEXT PEER", "stop PEER") and whether any
//! came on another thread than the one that made it.
class FakeRemoteBackend final : public IRemoteBackend {
public:
    //! Two groups of clips, the first with two entries of the same caption.
    FakeRemoteBackend() {
        catalogue.add(u"欢迎语音"_qs, u"欢迎光临"_qs, 0);
        catalogue.add(u"欢迎语音"_qs, u"新会员"_qs, 1);
        catalogue.add(u"欢迎语音"_qs, u"新会员"_qs, 2);
        catalogue.add(u"提醒"_qs, u"保管好财物"_qs, 3);
        current.next = NextEntry{u"22:00:00"_qs, u"close.mp3"_qs};
    }

    QList<Entry> entries() override {
        checkThread();
        return catalogue.entries();
    }
    bool play(const QString& id, const QString& peer) override {
        checkThread();
        const std::optional<qsizetype> ref = catalogue.find(id);
        if (!ref)
            return false;
        calls << u"play %1 %2"_qs.arg(id, peer);
        current.playing = catalogue.entries().at(*ref).caption;
        return true;
    }
    std::optional<QString> say(const QString& text, Language language,
                               const QString& peer) override {
        checkThread();
        if (sayRefusal)
            return sayRefusal;
        calls << u"say %1 %2 %3"_qs.arg(language == Language::Chinese ? u"zh"_qs : u"en"_qs, text,
                                        peer);
        return std::nullopt;
    }
    void stopAll(const QString& peer) override {
        checkThread();
        calls << u"stop "_qs + peer;
        current.playing.clear();
    }
    Status status() override {
        checkThread();
        return current;
    }

    //! The id of the entry at index of the catalogue.
    [[nodiscard]] QString id(qsizetype index) const { return catalogue.entries().at(index).id; }

    RemoteCatalogue catalogue;
    QStringList calls;
    Status current;
    std::optional<QString> sayRefusal;
    std::atomic<bool> calledOffThread{false};

private:
    void checkThread() {
        if (QThread::currentThread() != m_thread)
            calledOffThread = true;
    }

    QThread* m_thread{QThread::currentThread()};
};

} // namespace announcer
