// SPDX-License-Identifier: GPL-3.0-or-later
#include "speechscheduler.h"

#include "speechjob.h"
#include "speechlog.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace announcer {

namespace {

// A real-time sink's backlog shrinks as it plays, without a word to the
// scheduler: waits for it to shrink look again at least this often.
constexpr double MaxWaitSeconds = 0.1;

// Counts a surrogate pair once by leaving out its low half: three UTF-16 units holding one pair
// and one letter give 2.
qint64 codePoints(const QString& text) {
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isLowSurrogate(); });
}

} // namespace

// Receives the sound and progress of one turn of rendering. The synthesizer learns from the
// results of samples and yieldBefore that it should stop, and the flags tell render and run why.
// Each turn has a new Run with clear flags; what must outlast a turn (the part, the next sentence,
// whether the sink was begun) is in the Entry.
class SpeechScheduler::Run final : public ISpeechSynthesizer::Target {
public:
    Run(SpeechScheduler& scheduler, Entry& entry)
        : m_scheduler{scheduler}
        , entry{entry}
        , sink{*entry.utterance.sink}
        , job{*entry.utterance.job}
        , realTime{sink.isRealTime()} {}

    bool samples(std::span<const std::int16_t> samples) override {
        if (stopped || yielded)
            return false;
        if (m_scheduler.m_abort || job.cancelled()) {
            stopped = true;
            return false;
        }
        // exchange clears the flag, so one wake leads to one pass over the queue. Doing this here
        // lets queued jobs that were cancelled end while a long utterance renders.
        if (m_scheduler.m_attention.exchange(false)) {
            std::unique_lock lock(m_scheduler.m_mutex);
            m_scheduler.finishCancelled(lock);
        }
        // With enough sound ahead, rendering pauses here. Once wantYield is set it no longer
        // pauses, so that the sentence ends soon and the others get their turn.
        if (realTime && !wantYield && sink.backlog() >= LookAhead)
            m_scheduler.waitForRoom(*this);
        if (stopped)
            return false;
        // The sink is begun only at the first samples. A part that fails earlier leaves it
        // untouched, and another engine can take over with its own rate. After a yield begun is
        // still true, so the part goes on in the same stretch.
        if (!entry.begun) {
            sink.begin(rate, entry.utterance.job);
            entry.begun = true;
        }
        said = true;
        if (!samples.empty())
            sink.write(samples);
        return true;
    }

    // The progress at a character of the part, as a share of the job's
    // characters (the parts' texts are read from the typed text, not cut
    // out of it).
    void reached(qint64 character) override {
        // With parts of 4 and 6 characters and a job total of 20, character 3 of the second part
        // is 4 + 3 = 7 of 10, reported as 14.
        const qint64 at = entry.before[entry.part] + std::max<qint64>(character, 0);
        if (entry.characters > 0)
            job.setDone(job.total() * std::min(at, entry.characters) / entry.characters);
    }

    bool yieldBefore(unsigned sentence) override {
        bool yield = wantYield;
        if (!yield) {
            std::lock_guard lock(m_scheduler.m_mutex);
            yield = m_scheduler.othersWaiting(need(entry));
        }
        if (yield) {
            // The sentence named here has not been rendered yet, so the next turn starts with it.
            yielded = true;
            yieldAt = sentence;
        }
        return yield;
    }

private:
    SpeechScheduler& m_scheduler;

public:
    Entry& entry;
    ISpeechSink& sink;
    SpeechJob& job;
    const bool realTime;
    int rate{0};           // the part's voice's
    bool said{false};      // the part has given samples
    bool yielded{false};   // stopped to let others render, to go on at yieldAt
    unsigned yieldAt{0};   // the sentence to go on at (0: the part's start)
    bool stopped{false};   // cancelled, or the scheduler is stopping
    bool wantYield{false}; // stop at the next sentence: others want to render
};

// Returns once onStart has finished on the worker, so the caller can use what onStart set up.
SpeechScheduler::SpeechScheduler(const std::function<void()>& onStart, Fallback fallback)
    : m_fallback{std::move(fallback)} {
    m_worker = std::thread([this, onStart] { run(onStart); });
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_ready; });
}

SpeechScheduler::~SpeechScheduler() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // m_stopping ends the worker's loop; m_abort is what samples and waitForRoom look at, to
        // break off a render under way.
        m_abort = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void SpeechScheduler::post(Utterance utterance) {
    // Set before the job is queued, so a cancel from then on wakes the worker. An earlier cancel
    // is found by pick from the job's own flag.
    utterance.job->setOnCancel([this] { wake(); });
    {
        std::lock_guard lock(m_mutex);
        Entry entry;
        for (const Part& part : utterance.parts) {
            // For parts of 4 and 6 characters before becomes 0, 4 and characters 10. This must
            // come before the utterance is moved away.
            entry.before.push_back(entry.characters);
            entry.characters += codePoints(part.text);
        }
        entry.utterance = std::move(utterance);
        m_queue.push_back(std::move(entry));
    }
    m_wake.notify_all();
}

// Runs on the cancelling thread and leaves the ending of the job to the worker. The flag is set
// under the mutex so that the worker cannot miss it between its check and its wait.
void SpeechScheduler::wake() {
    {
        std::lock_guard lock(m_mutex);
        m_attention = true;
    }
    m_wake.notify_all();
}

// A sink that is not real-time can take sound at any time but never urgently, so a speaker running
// dry goes before a wave file.
SpeechScheduler::Need SpeechScheduler::need(const Entry& entry) {
    const ISpeechSink& sink = *entry.utterance.sink;
    if (!sink.isRealTime())
        return Need::Some;
    const double backlog = sink.backlog();
    if (backlog < LowWater)
        return Need::Urgent;
    return backlog < LookAhead ? Need::Some : Need::None;
}

// Call with m_mutex held. The first cancelled or urgent utterance wins, otherwise the first with
// some need. Only the earliest utterance of each sink is considered, which keeps a sink's
// utterances in order.
std::list<SpeechScheduler::Entry>::iterator SpeechScheduler::pick() {
    std::set<const ISpeechSink*> seen;
    auto chosen = m_queue.end();
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (!seen.insert(it->utterance.sink.get()).second)
            continue; // behind an earlier utterance for the same sink
        if (it->utterance.job->cancelled())
            return it;
        const Need n = need(*it);
        if (n == Need::Urgent)
            return it;
        if (n == Need::Some && chosen == m_queue.end())
            chosen = it;
    }
    return chosen;
}

// An urgent sink interrupts a less urgent one, and any need interrupts a sink that has enough. Two
// wave files both have Some, so neither interrupts the other and they are rendered one after the
// other.
bool SpeechScheduler::othersWaiting(Need running) const {
    std::set<const ISpeechSink*> seen;
    for (const Entry& e : m_queue) {
        if (!seen.insert(e.utterance.sink.get()).second || &e == m_running ||
            e.utterance.job->cancelled())
            continue;
        const Need n = need(e);
        if ((n == Need::Urgent && running != Need::Urgent) ||
            (n != Need::None && running == Need::None))
            return true;
    }
    return false;
}

// Negative when no real-time sink is queued, and the worker then waits for a notification alone.
// Otherwise 0.05 s above LookAhead gives a wait of 0.05 s and 3 s gives 0.1 s; the lower bound of
// 0.01 keeps the loop from spinning.
double SpeechScheduler::untilNeeded() const {
    double soonest = -1;
    std::set<const ISpeechSink*> seen;
    for (const Entry& e : m_queue) {
        if (!seen.insert(e.utterance.sink.get()).second || !e.utterance.sink->isRealTime())
            continue;
        const double wait =
            std::clamp(e.utterance.sink->backlog() - LookAhead, 0.01, MaxWaitSeconds);
        soonest = soonest < 0 ? wait : std::min(soonest, wait);
    }
    return soonest;
}

// Takes the cancelled entries out under the lock and finishes them without it, because finishing
// runs callbacks that may post again. The queue may have changed when this returns. The running
// entry stays, as its Run still refers to it.
void SpeechScheduler::finishCancelled(std::unique_lock<std::mutex>& lock) {
    std::list<Entry> cancelled;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        // Taken before the splice, after which the iterator belongs to the other list.
        const auto next = std::next(it);
        if (&*it != m_running && it->utterance.job->cancelled())
            cancelled.splice(cancelled.end(), m_queue, it);
        it = next;
    }
    if (cancelled.empty())
        return;
    lock.unlock();
    for (Entry& e : cancelled)
        finish(e, {});
    lock.lock();
}

// Once the sink has been begun, the job ends when the sink calls back from end; otherwise the sink
// knows nothing of this part and the job ends at once. The callback holds the job itself, since
// the entry may be gone by then.
void SpeechScheduler::finish(Entry& entry, const QString& error) {
    std::shared_ptr<SpeechJob> job = entry.utterance.job;
    if (entry.begun)
        entry.utterance.sink->end([job, error] { job->finish(error); });
    else
        job->finish(error);
}

void SpeechScheduler::run(const std::function<void()>& onStart) {
    if (onStart)
        onStart();
    {
        std::lock_guard lock(m_mutex);
        m_ready = true;
    }
    m_wake.notify_all();

    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_attention.exchange(false)) {
            finishCancelled(lock);
            // The lock was released meanwhile, so m_stopping and the queue are looked at anew.
            continue;
        }
        const auto it = pick();
        if (it == m_queue.end()) {
            const double wait = untilNeeded();
            if (wait < 0)
                m_wake.wait(lock);
            else
                m_wake.wait_for(lock, std::chrono::duration<double>(wait));
            continue;
        }
        QString error;
        if (!it->utterance.job->cancelled()) {
            // Marks the entry as in use while the lock is open. finishCancelled then leaves it
            // alone, and new posts do not move the elements of a list, so the iterator stays
            // valid.
            m_running = &*it;
            lock.unlock();
            Run run(*this, *it);
            error = render(*it, run);
            lock.lock();
            m_running = nullptr;
            // A yielded utterance keeps its place in the queue and goes on later at yieldAt. A
            // stopped one is finished below, even if it yielded too.
            if (run.yielded && !run.stopped) {
                it->nextSentence = run.yieldAt;
                continue;
            }
        }
        Entry done = std::move(*it);
        m_queue.erase(it);
        lock.unlock();
        finish(done, error);
        lock.lock();
    }
    // Utterances still queued are dropped; their jobs end.
    std::list<Entry> rest;
    // Swapped out so that the callbacks run without the lock.
    rest.swap(m_queue);
    lock.unlock();
    for (Entry& e : rest)
        finish(e, {});
}

// Goes on from entry.part, where an earlier turn may have left off. An empty result can mean
// completed, stopped or yielded; the flags in run tell which.
QString SpeechScheduler::render(Entry& entry, Run& run) {
    const std::vector<Part>& parts = entry.utterance.parts;
    while (entry.part < parts.size()) {
        if (QString error = renderPart(entry, run); !error.isEmpty())
            return error;
        if (run.stopped || run.yielded || entry.part + 1 == parts.size())
            return {};
        // The next part follows at once in the sink: its own Begin and End
        // (a voice of its own, maybe a rate of its own), no pause between.
        if (entry.begun)
            entry.utterance.sink->end({});
        entry.begun = false;
        entry.nextSentence = 0;
        // Moved on before the yield below, so that the next turn starts with the new part and not
        // with the one already said.
        ++entry.part;
        std::lock_guard lock(m_mutex);
        if (run.wantYield || othersWaiting(need(entry))) {
            run.yielded = true;
            run.yieldAt = 0;
            return {};
        }
    }
    return {};
}

// Renders one part, changing to another engine as long as the fallback offers one.
QString SpeechScheduler::renderPart(Entry& entry, Run& run) {
    Part& part = entry.utterance.parts[entry.part];
    if (part.text.isEmpty())
        return {};
    std::vector<const ISpeechSynthesizer*> tried;
    for (;;) {
        run.said = false;
        run.rate = part.voiced.engine->sampleRate(part.voiced.voice);
        const QString error =
            part.voiced.engine->render(part.voiced.voice, part.text, entry.nextSentence, run);
        if (error.isEmpty() || run.stopped || run.yielded)
            return {};
        tried.push_back(part.voiced.engine);
        // Another engine would start the part from its beginning, so it may step in only if
        // nothing of the part has been said, in this turn or an earlier one.
        const bool fresh = !run.said && entry.nextSentence == 0;
        const std::optional<Voiced> other =
            fresh && m_fallback ? m_fallback(part, tried) : std::nullopt;
        if (!other)
            return error;
        qCInfo(lcSpeech).noquote()
            << "Speech engine" << QString::fromStdString(part.voiced.engine->name())
            << "failed (" + error + "); said by" << QString::fromStdString(other->engine->name())
            << "instead";
        // Stored in the entry, so a later turn of this part stays with the engine that took over.
        part.voiced = *other;
    }
}

// Entered at LookAhead and left below LowWater, so sound is rendered in bursts and not block by
// block as it plays.
void SpeechScheduler::waitForRoom(Run& run) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_abort || run.job.cancelled()) {
            run.stopped = true;
            return;
        }
        if (m_attention.exchange(false)) {
            finishCancelled(lock);
            continue;
        }
        const double backlog = run.sink.backlog();
        if (backlog < LowWater)
            return;
        // This sink has enough for now, so it counts as Need::None and any other need is reason to
        // yield.
        if (othersWaiting(Need::None)) {
            // Render on to the end of this sentence, then let them in.
            run.wantYield = true;
            return;
        }
        // The backlog is in seconds, so the difference is the time it needs to play down to
        // LowWater.
        m_wake.wait_for(
            lock, std::chrono::duration<double>(std::min(backlog - LowWater, MaxWaitSeconds)));
    }
}

} // namespace announcer
