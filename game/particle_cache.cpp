/*
 * Builds particle systems from .plist descriptions, keeping each parsed dictionary in
 * g_particleCache under the name exactly as passed so that later calls skip the file read. The
 * first createParticle call registers a reload listener that runs purgeParticleCache, so after a
 * reload the next call for a name parses its file again.
 */
#include "game/particle_cache.h"

#include "app/reload_registry.h"
#include "framework/base/CCDictionary.h"
#include "framework/particles/CCParticleSystemQuad.h"
#include "framework/platform/CCFileUtils.h"
#include "framework/support/plist_reader.h"

std::map<std::string, cocos2d::CCDictionary*> g_particleCache;

namespace {

bool g_reloadHookPending = true;

}  // namespace

void purgeParticleCache() {
  // Drops the one reference each entry holds, and then the map is emptied so that no released
  // pointer is left in it.
  for (auto& entry : g_particleCache) entry.second->release();
  g_particleCache.clear();
}

cocos2d::CCParticleSystemQuad* createParticle(const char* file) {
  // Registration waits for the first call and happens only once, even when that call passes a null
  // name.
  if (g_reloadHookPending) {
    // Lives for the whole run: the registry only keeps its address.
    static StaticReloader purgeOnReload(purgeParticleCache);
    addReloadListener(&purgeOnReload);
    g_reloadHookPending = false;
  }
  if (!file) return nullptr;
  cocos2d::CCDictionary* description = nullptr;
  if (auto found = g_particleCache.find(file); found != g_particleCache.end()) {
    description = found->second;
  } else {
    const std::string path = cocos2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(file);
    description = cocos2d::plistDictionaryFromFile(path.c_str());
    // An unreadable name is not cached, so a later call tries the file again.
    if (!description) return nullptr;
    g_particleCache.emplace(file, description);
  }
  // Every call builds a new system from the shared description, which stays owned by the cache.
  return cocos2d::CCParticleSystemQuad::createWithDictionary(description);
}
