/*
 * Keeps two tables of retained targets: per-frame update entries sorted by priority, and
 * per-target lists of interval timers, each with a map from target to entry for lookup. While
 * m_bUpdating is set (during update and deliverIdleTime), nothing is removed from a list: removals
 * only set markedForDeletion, and new update entries wait in m_pendingUpdates. compactAfterUpdate
 * then sweeps the marked entries, merges the pending ones and releases the dropped targets last.
 * Rests and idle time let the loop skip frames: passIdleTime builds up time owed to resting
 * updates, which is paid out by deliverIdleTime or added to the next update's dt.
 */
#include "framework/director/CCScheduler.h"

#include <algorithm>

#include "framework/director/target_entry_sweep.h"
#include "framework/platform/CCApplication.h"

namespace cocos2d {

CCScheduler::CCScheduler() : m_fTimeScale(1.0f), m_bUpdating(false) {}

CCScheduler::~CCScheduler() { unscheduleAll(); }

void CCScheduler::insertUpdate(UpdateEntry* entry)
{
    // upper_bound puts the new entry after every entry of equal priority, so equal priorities run
    // in arrival order.
    auto position = std::upper_bound(m_updates.begin(), m_updates.end(), entry->priority,
                                     [](int priority, const UpdateEntry* e) { return priority < e->priority; });
    m_updates.insert(position, entry);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused)
{
    if (!target) return;
    auto found = m_updateIndex.find(target);
    // The existing entry keeps its old priority and paused flag; only a pending removal is undone.
    if (found != m_updateIndex.end()) {
        // Re-scheduling an entry removed earlier in this pass revives it; an active one stays as it is.
        found->second->markedForDeletion = false;
        return;
    }
    target->retain();
    UpdateEntry* entry = new UpdateEntry{target, priority, paused, false};
    m_updateIndex.emplace(target, entry);
    // While a pass runs, m_updates is not touched; the entry is already in the index, so lookups
    // find it, and compactAfterUpdate sorts it in.
    if (m_bUpdating) m_pendingUpdates.push_back(entry);
    else insertUpdate(entry);
}

void CCScheduler::removeUpdateEntry(UpdateEntry* entry)
{
    // The entry may sit in either list (pending only before compaction), so both are searched; the
    // target is released only after the entry is gone from every table.
    m_updateIndex.erase(entry->target);
    auto inList = std::find(m_updates.begin(), m_updates.end(), entry);
    if (inList != m_updates.end()) m_updates.erase(inList);
    auto pending = std::find(m_pendingUpdates.begin(), m_pendingUpdates.end(), entry);
    if (pending != m_pendingUpdates.end()) m_pendingUpdates.erase(pending);
    CCObject* target = entry->target;
    delete entry;
    target->release();
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target)
{
    auto found = m_updateIndex.find(target);
    if (found == m_updateIndex.end()) return;
    if (m_bUpdating) found->second->markedForDeletion = true;
    else removeUpdateEntry(found->second);
}

bool CCScheduler::isUpdateScheduled(const CCObject* target) const
{
    auto found = m_updateIndex.find(target);
    // An entry that is marked for removal counts as unscheduled even though it is still in the
    // index.
    return found != m_updateIndex.end() && !found->second->markedForDeletion;
}

void CCScheduler::setUpdateRest(const CCObject* target, float seconds)
{
    auto found = m_updateIndex.find(target);
    if (found == m_updateIndex.end()) return;
    // Negative or zero seconds mean busy (0); targets without an update entry are ignored.
    found->second->restLeft = seconds > 0 ? seconds : 0;
}

void CCScheduler::passIdleTime(float seconds)
{
    // The negated test also turns away NaN.
    if (!(seconds > 0)) return;
    seconds *= m_fTimeScale;
    // Only time inside a rest counts: with restLeft 0.5 and 0.8 idle seconds, 0.5 is owed and the
    // rest ends. Busy entries (restLeft 0) gain nothing; a rest until woken is skipped.
    for (auto& [target, entry] : m_updateIndex) {
        if (entry->paused || entry->markedForDeletion || entry->restLeft == kRestUntilWoken) continue;
        const float counted = std::min(seconds, entry->restLeft);
        entry->restLeft -= counted;
        entry->idleTime += counted;
    }
}

void CCScheduler::deliverIdleTime()
{
    // A call from inside a pass would hand out time that the running pass is already paying out.
    if (m_bUpdating) return;
    m_bUpdating = true;
    // n is taken first; entries scheduled by these calls go to m_pendingUpdates and are not called
    // now.
    for (size_t i = 0, n = m_updates.size(); i < n; ++i) {
        UpdateEntry* entry = m_updates[i];
        if (entry->paused || entry->markedForDeletion || !(entry->idleTime > 0)) continue;
        const float owed = entry->idleTime;
        entry->idleTime = 0;
        // Being called ends the rest, as in a frame; a target that still rests must set it again.
        entry->restLeft = 0;
        entry->target->update(owed);
    }
    m_bUpdating = false;
    compactAfterUpdate();
}

bool CCScheduler::hasWorkBesides(const CCObject* target) const { return secondsUntilWorkBesides(target) <= 0; }

float CCScheduler::secondsUntilWorkBesides(const CCObject* target) const
{
    float until = kRestUntilWoken;
    for (const auto& [key, entry] : m_updateIndex) {
        // Only the given target's update is left out; timers of every target, the given one
        // included, still count below.
        if (key == target || entry->paused || entry->markedForDeletion) continue;
        until = std::min(until, entry->restLeft);
    }
    // A busy update elsewhere means work now, with no need to check the timers.
    if (until <= 0) return 0;
    const bool timers = std::any_of(m_timerTargets.begin(), m_timerTargets.end(), [](const TimerTarget* timerTarget) {
        return !timerTarget->paused && !timerTarget->markedForDeletion &&
               std::any_of(timerTarget->timers.begin(), timerTarget->timers.end(),
                           [](const Timer& timer) { return !timer.markedForDeletion; });
    });
    return timers ? 0 : until;
}

CCScheduler::TimerTarget* CCScheduler::findTimerTarget(const CCObject* target) const
{
    auto found = m_timerIndex.find(target);
    return found == m_timerIndex.end() ? nullptr : found->second;
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused)
{
    scheduleSelector(selector, target, interval, kRepeatForever, 0.0f, paused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, unsigned int repeat,
                                   float delay, bool paused)
{
    if (!selector || !target) return;
    TimerTarget* timerTarget = findTimerTarget(target);
    if (!timerTarget) {
        // One retain per target however many selectors it has; removeTimerTarget releases it.
        target->retain();
        timerTarget = new TimerTarget{target, {}, paused, false};
        m_timerTargets.push_back(timerTarget);
        m_timerIndex.emplace(target, timerTarget);
    }
    // Scheduling again revives a target whose removal is still pending from this pass.
    timerTarget->markedForDeletion = false;
    for (Timer& timer : timerTarget->timers) {
        if (timer.selector == selector && !timer.markedForDeletion) {
            timer.interval = interval;
            return;
        }
    }
    // elapsed -1 marks a timer that has not yet seen a frame: runTimers spends its first frame
    // setting it to zero.
    timerTarget->timers.push_back(Timer{selector, interval, -1.0f, repeat == kRepeatForever, delay > 0.0f, 0, repeat,
                                        delay, false});
}

bool CCScheduler::isSelectorScheduled(SEL_SCHEDULE selector, const CCObject* target) const
{
    const TimerTarget* timerTarget = findTimerTarget(target);
    if (!timerTarget || timerTarget->markedForDeletion) return false;
    for (const Timer& timer : timerTarget->timers) {
        if (timer.selector == selector && !timer.markedForDeletion) return true;
    }
    return false;
}

void CCScheduler::removeTimerTarget(CCObject* target)
{
    TimerTarget* timerTarget = findTimerTarget(target);
    if (!timerTarget) return;
    if (m_bUpdating) {
        // Marked only; compactAfterUpdate deletes the entry and releases the target after the
        // pass.
        for (Timer& timer : timerTarget->timers) timer.markedForDeletion = true;
        timerTarget->markedForDeletion = true;
        return;
    }
    m_timerIndex.erase(target);
    m_timerTargets.erase(std::find(m_timerTargets.begin(), m_timerTargets.end(), timerTarget));
    delete timerTarget;
    target->release();
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE selector, CCObject* target)
{
    TimerTarget* timerTarget = findTimerTarget(target);
    if (!timerTarget) return;
    auto& timers = timerTarget->timers;
    for (size_t i = 0; i < timers.size(); ++i) {
        // Only the first entry with this selector is handled.
        if (timers[i].selector != selector) continue;
        if (m_bUpdating) timers[i].markedForDeletion = true;
        else timers.erase(timers.begin() + (long)i);
        break;
    }
    bool anyLeft = std::any_of(timers.begin(), timers.end(), [](const Timer& t) { return !t.markedForDeletion; });
    // A target with no live timer left loses its entry and the retain it held.
    if (!anyLeft) removeTimerTarget(target);
}

void CCScheduler::unscheduleAllForTarget(CCObject* target)
{
    if (!target) return;
    // Keep the target alive: dropping the last reference here would free it while we still use the pointer.
    target->retain();
    removeTimerTarget(target);
    unscheduleUpdateForTarget(target);
    target->release();
}

void CCScheduler::unscheduleAllWithMinPriority(int minPriority)
{
    std::vector<CCObject*> timerOwners;
    // Owners are copied first because removing entries changes the lists being walked; timers go
    // regardless of priority.
    for (TimerTarget* timerTarget : m_timerTargets) timerOwners.push_back(timerTarget->target);
    std::vector<CCObject*> updateOwners;
    for (UpdateEntry* entry : m_updates) {
        if (entry->priority >= minPriority) updateOwners.push_back(entry->target);
    }
    // Updates scheduled during a pass are still pending and must be found there too.
    for (UpdateEntry* entry : m_pendingUpdates) {
        if (entry->priority >= minPriority) updateOwners.push_back(entry->target);
    }
    // Retaining every owner first keeps each removal's release from freeing a target that a later
    // loop still uses.
    for (CCObject* owner : updateOwners) owner->retain();
    for (CCObject* owner : timerOwners) owner->retain();
    for (CCObject* owner : timerOwners) removeTimerTarget(owner);
    for (CCObject* owner : updateOwners) unscheduleUpdateForTarget(owner);
    for (CCObject* owner : timerOwners) owner->release();
    for (CCObject* owner : updateOwners) owner->release();
}

void CCScheduler::unscheduleAll() { unscheduleAllWithMinPriority(kCCPrioritySystem); }

void CCScheduler::pauseTarget(CCObject* target)
{
    if (TimerTarget* timerTarget = findTimerTarget(target)) timerTarget->paused = true;
    auto found = m_updateIndex.find(target);
    if (found != m_updateIndex.end()) found->second->paused = true;
}

void CCScheduler::resumeTarget(CCObject* target)
{
    if (TimerTarget* timerTarget = findTimerTarget(target)) timerTarget->paused = false;
    auto found = m_updateIndex.find(target);
    if (found != m_updateIndex.end()) found->second->paused = false;
}

bool CCScheduler::isTargetPaused(CCObject* target) const
{
    // A target with timers reports the timer table's paused flag, even if its update entry
    // differs.
    if (const TimerTarget* timerTarget = findTimerTarget(target)) return timerTarget->paused;
    auto found = m_updateIndex.find(target);
    return found != m_updateIndex.end() && found->second->paused;
}

void CCScheduler::runTimers(TimerTarget* timerTarget, float dt)
{
    // Index-based: a callback may schedule more selectors on this target (the vector may grow); those start
    // next frame. Removals are only marked while updating.
    const size_t count = timerTarget->timers.size();
    for (size_t i = 0; i < count; ++i) {
        if (timerTarget->markedForDeletion) return;
        Timer& timer = timerTarget->timers[i];
        if (timer.markedForDeletion) continue;
        // First frame after scheduling: no time counts and nothing is called, so the first call
        // comes at least one interval after this frame.
        if (timer.elapsed == -1.0f) {
            timer.elapsed = 0.0f;
            timer.timesExecuted = 0;
            continue;
        }
        timer.elapsed += dt;
        float callWith = -1.0f;
        if (timer.useDelay) {
            // The first call comes once the delay is reached and keeps the excess: delay 1.0 with
            // dt 0.6 gives 0.6, then 1.2, a call with 1.2 and 0.2 left over.
            if (timer.elapsed >= timer.delay) {
                callWith = timer.elapsed;
                timer.elapsed -= timer.delay;
                timer.useDelay = false;
                ++timer.timesExecuted;
            }
        } else if (timer.elapsed >= timer.interval) {
            callWith = timer.elapsed;
            timer.elapsed = 0.0f;
            ++timer.timesExecuted;
        }
        // timesExecuted counts every call, the first included, so repeat 2 gives three calls; a
        // forever timer never finishes.
        const bool finished = !timer.runForever && timer.timesExecuted > timer.repeat;
        // Selector and target are copied out because the callback may add timers to this target,
        // moving the vector and leaving the timer reference dangling.
        const SEL_SCHEDULE selector = timer.selector;
        if (finished) timer.markedForDeletion = true;
        CCObject* target = timerTarget->target;
        if (callWith >= 0.0f) callSelector(target, selector, callWith);
    }
}

void CCScheduler::update(float dt)
{
    // The application's per-frame hook comes before anything scheduled, with the frame's real dt.
    if (CCApplication* application = CCApplication::sharedApplication()) application->frameUpdate(dt);

    // Scaling happens after frameUpdate, so only the scheduled updates and timers see the scaled
    // dt.
    if (m_fTimeScale != 1.0f) dt *= m_fTimeScale;
    m_bUpdating = true;
    for (size_t i = 0, n = m_updates.size(); i < n; ++i) {
        UpdateEntry* entry = m_updates[i];
        if (entry->paused || entry->markedForDeletion) continue;
        const float owed = entry->idleTime;
        entry->idleTime = 0;
        entry->restLeft = 0;
        // Idle time owed from a rest that ran out is added to this frame's dt, and the rest ends
        // with the call.
        entry->target->update(dt + owed);
    }
    // n is taken first: timer targets added by this pass's callbacks are appended to
    // m_timerTargets but first run in the next frame.
    for (size_t i = 0, n = m_timerTargets.size(); i < n; ++i) {
        TimerTarget* timerTarget = m_timerTargets[i];
        if (!timerTarget->paused && !timerTarget->markedForDeletion) runTimers(timerTarget, dt);
    }
    m_bUpdating = false;
    compactAfterUpdate();
}

void CCScheduler::compactAfterUpdate()
{
    std::vector<CCObject*> toRelease;
    sweepTargetEntries(m_updates, m_updateIndex, toRelease,
                       [](const UpdateEntry* entry) { return entry->markedForDeletion; });
    std::vector<UpdateEntry*> pending;
    // The swap empties m_pendingUpdates before the merge, so nothing inserted here can land back
    // in the pending list.
    pending.swap(m_pendingUpdates);
    for (UpdateEntry* entry : pending) {
        if (entry->markedForDeletion) {
            m_updateIndex.erase(entry->target);
            toRelease.push_back(entry->target);
            delete entry;
        } else {
            insertUpdate(entry);
        }
    }
    sweepTargetEntries(m_timerTargets, m_timerIndex, toRelease, [](TimerTarget* timerTarget) {
        auto& timers = timerTarget->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const Timer& t) { return t.markedForDeletion; }),
                     timers.end());
        // A target whose timers were all removed loses its entry here, as if removed as a whole.
        if (timers.empty()) timerTarget->markedForDeletion = true;
        return timerTarget->markedForDeletion;
    });
    // Released last, once the tables are consistent: a release may destroy a node whose destructor calls back.
    for (CCObject* target : toRelease) target->release();
}

}  // namespace cocos2d
