// Any bytes as a particle description: the property-list reader and the particle set-up behind it (embedded
// base64 + gzip texture data included) must neither crash nor allocate without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/base/CCAutoreleasePool.h"
#include "framework/base/CCDictionary.h"
#include "framework/particles/CCParticleSystemQuad.h"
#include "framework/platform/CCFileUtils.h"
#include "framework/support/plist_reader.h"
#include "framework/textures/CCTextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace cocos2d;
    CCFileUtils::sharedFileUtils()->setPopupNotify(false);
    CCDictionary* dict = plistDictionaryFromBytes(data, size);
    if (!dict) return 0;
    if (dict->retainCount() != 1) std::abort();
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    if (system->initWithDictionary(dict, "")) {
        for (int i = 0; i < 3; ++i) system->update(0.1f);
        system->release();
    } else {
        delete system;
    }
    dict->release();
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
