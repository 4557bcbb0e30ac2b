#pragma once
// Per-frame updates and interval timers. Targets are retained while scheduled; scheduling and unscheduling
// from inside an update (the target's own included) are safe: entries are marked and removed after the pass.

#include <limits>
#include <unordered_map>
#include <vector>

#include "framework/base/CCObject.h"
#include "framework/base/ccConstants.h"

namespace cocos2d {

class CCScheduler : public CCObject {
public:
    static constexpr unsigned int kRepeatForever = (unsigned int)-1 - 1;
    // A rest that lasts until something else runs a frame.
    static constexpr float kRestUntilWoken = std::numeric_limits<float>::infinity();

    CCScheduler();
    ~CCScheduler() override;

    float getTimeScale() const { return m_fTimeScale; }
    void setTimeScale(float timeScale) { m_fTimeScale = timeScale; }

    // One frame: the application's frameUpdate with the unscaled dt first, then the update targets by priority
    // (negative, zero, positive; by arrival within one priority), then the interval selectors.
    void update(float dt) override;

    // interval 0 calls every frame. repeat counts further calls after the first (kRepeatForever: endless);
    // delay postpones the first call. Scheduling the same selector again only changes its interval.
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, unsigned int repeat, float delay,
                          bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused);
    void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);

    void unscheduleSelector(SEL_SCHEDULE selector, CCObject* target);
    void unscheduleUpdateForTarget(const CCObject* target);
    void unscheduleAllForTarget(CCObject* target);
    void unscheduleAllSelectorsForTarget(CCObject* target) { unscheduleAllForTarget(target); }
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int minPriority);

    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);
    bool isTargetPaused(CCObject* target) const;

    bool isUpdateScheduled(const CCObject* target) const;
    // The target's per-frame update has nothing to do for the given seconds (kRestUntilWoken: until something
    // else runs a frame): it stops keeping the stage busy. It is still called in every frame that runs, and
    // each call ends the rest, so a target that still rests says so again in its update. Time the loop spends
    // idle while a rest runs out is owed to the target (see deliverIdleTime); a rest until woken counts no idle
    // time (the target stands still meanwhile).
    void setUpdateRest(const CCObject* target, float seconds);
    // Time the loop has spent idle, without a frame: resting updates count it towards the end of their rests.
    void passIdleTime(float seconds);
    // Calls each update that is owed idle time with that time now, outside a frame: the loop does this when it
    // stops idling, before it handles the input that woke it, so the time reaches the targets with the stage as
    // it stood while idle. Time not handed over this way comes with the target's next update instead.
    void deliverIdleTime();
    // True when the next update would call something besides the given target: an update of another target
    // that does not rest, or a timer, neither paused nor removed.
    bool hasWorkBesides(const CCObject* target) const;
    // Seconds until there is such work: 0 when there is now, the shortest rest left when only resting updates
    // are scheduled, infinity when nothing is.
    float secondsUntilWorkBesides(const CCObject* target) const;
    bool isSelectorScheduled(SEL_SCHEDULE selector, const CCObject* target) const;

private:
    struct UpdateEntry {
        CCObject* target;
        int priority;
        bool paused;
        bool markedForDeletion;
        float restLeft = 0;  // seconds; kRestUntilWoken or 0 when busy
        float idleTime = 0;  // idle seconds owed to the next update
    };
    struct Timer {
        SEL_SCHEDULE selector;
        float interval;
        float elapsed;
        bool runForever;
        bool useDelay;
        unsigned int timesExecuted;
        unsigned int repeat;
        float delay;
        bool markedForDeletion;
    };
    struct TimerTarget {
        CCObject* target;
        std::vector<Timer> timers;
        bool paused;
        bool markedForDeletion;
    };

    void insertUpdate(UpdateEntry* entry);
    void removeUpdateEntry(UpdateEntry* entry);
    void compactAfterUpdate();
    TimerTarget* findTimerTarget(const CCObject* target) const;
    void removeTimerTarget(CCObject* target);
    void runTimers(TimerTarget* timerTarget, float dt);

    float m_fTimeScale;
    bool m_bUpdating;
    // Sorted by priority, then arrival.
    std::vector<UpdateEntry*> m_updates;
    // Added while updating; merged after the pass.
    std::vector<UpdateEntry*> m_pendingUpdates;
    std::unordered_map<const CCObject*, UpdateEntry*> m_updateIndex;
    std::vector<TimerTarget*> m_timerTargets;
    std::unordered_map<const CCObject*, TimerTarget*> m_timerIndex;
};

}  // namespace cocos2d
