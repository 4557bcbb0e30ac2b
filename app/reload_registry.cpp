#include "app/reload_registry.h"

#include <vector>

#include "app/SimpleAudioEngine.h"
#include "app/ini_store.h"
#include "framework/textures/CCTextureCache.h"

std::set<IOnReload*> g_reloadListeners;

void addReloadListener(IOnReload* listener) {
  if (listener) g_reloadListeners.insert(listener);
}

void removeReloadListener(IOnReload* listener) { g_reloadListeners.erase(listener); }

void reloadAll() {
  loadGameIni(getIniStore());
  cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
  CocosDenshion::SimpleAudioEngine::sharedEngine()->unloadAllEffects();

  // Walk a copy: a listener may change the set from inside onReload, and one removed meanwhile may be gone.
  const std::vector<IOnReload*> listeners(g_reloadListeners.begin(), g_reloadListeners.end());
  for (IOnReload* listener : listeners) {
    if (g_reloadListeners.count(listener)) listener->onReload();
  }
}
