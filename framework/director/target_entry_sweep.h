#pragma once
// The scheduler and the action manager keep one heap entry per target, in a list and an index by target.
// After a pass they drop the entries that went empty the same way.

#include <unordered_map>
#include <vector>

#include "framework/base/CCObject.h"

namespace cocos2d {

// Takes every entry `done` picks (asked once per entry, in order) out of list and index and deletes it. The
// targets go to toRelease: the caller releases them once its tables are consistent again, because a release
// may destroy a node whose destructor calls back.
template <typename Entry, typename Done>
void sweepTargetEntries(std::vector<Entry*>& list, std::unordered_map<const CCObject*, Entry*>& index,
                        std::vector<CCObject*>& toRelease, Done done)
{
    for (size_t i = 0; i < list.size();) {
        Entry* entry = list[i];
        if (!done(entry)) {
            ++i;
            continue;
        }
        list.erase(list.begin() + (long)i);
        index.erase(entry->target);
        toRelease.push_back(entry->target);
        delete entry;
    }
}

}  // namespace cocos2d
