// Any bytes as a property list: the reader must neither crash nor allocate without bound, and whatever it
// returns must be a well-formed tree it hands over with one reference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/base/CCDictionary.h"
#include "framework/support/plist_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cocos2d::CCDictionary* dict = cocos2d::plistDictionaryFromBytes(data, size);
    if (!dict) return 0;
    if (dict->retainCount() != 1) std::abort();
    for (const auto& entry : dict->stringEntries())
        if (!entry.second) std::abort();
    dict->release();
    return 0;
}
