/*
 * Keeps one texture per key: the full file path for addImage, the caller's key for addUIImage.
 * Each stored texture is released when it leaves the map. sharedTextureCache creates the single
 * instance on first use; purgeSharedTextureCache releases it and clears the pointer, so the next
 * call creates a fresh cache.
 */
#include "framework/textures/CCTextureCache.h"

#include "framework/platform/CCFileUtils.h"
#include "framework/textures/CCImage.h"

namespace cocos2d {

namespace {
CCTextureCache* g_sharedTextureCache = nullptr;
}

CCTextureCache* CCTextureCache::sharedTextureCache() {
    if (!g_sharedTextureCache) g_sharedTextureCache = new CCTextureCache();
    return g_sharedTextureCache;
}

void CCTextureCache::purgeSharedTextureCache() {
    if (g_sharedTextureCache) g_sharedTextureCache->release();
    g_sharedTextureCache = nullptr;
}

CCTextureCache::~CCTextureCache() { removeAllTextures(); }

CCTexture2D* CCTextureCache::addImage(const char* path) {
    if (!path || !*path) return nullptr;
    // Keyed by full path, so different spellings of one file share a texture.
    const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    const auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;
    CCImage* image = new CCImage();
    CCTexture2D* texture = nullptr;
    // Failed loads are not cached, so a later call tries the file again.
    if (image->initWithImageFile(key.c_str())) {
        texture = new CCTexture2D();
        if (!texture->initWithImage(image)) {
            texture->release();
            texture = nullptr;
        }
    }
    // The image is released whether or not a texture was made; a successful texture has already
    // taken its pixels.
    image->release();
    if (texture) m_textures[key] = texture;
    return texture;
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key) {
    if (key) {
        const auto it = m_textures.find(key);
        // A cached key returns before image is checked, even when image is null.
        if (it != m_textures.end()) return it->second;
    }
    if (!image) return nullptr;
    CCTexture2D* texture = new CCTexture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    if (key) {
        m_textures[key] = texture;
    } else {
        // Without a key the texture is not kept; autorelease hands it to the caller.
        texture->autorelease();
    }
    return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const char* key) {
    if (!key) return nullptr;
    auto it = m_textures.find(key);
    // Tries the key as stored, then as a full path, so the relative name passed to addImage finds
    // its entry.
    if (it == m_textures.end()) it = m_textures.find(CCFileUtils::sharedFileUtils()->fullPathForFilename(key));
    return it == m_textures.end() ? nullptr : it->second;
}

void CCTextureCache::removeAllTextures() {
    for (auto& [key, texture] : m_textures) texture->release();
    m_textures.clear();
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
    // Every key that maps to this texture is removed, for example the same texture stored under
    // two keys.
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void CCTextureCache::removeTextureForKey(const char* key) {
    if (!key) return;
    auto it = m_textures.find(key);
    if (it == m_textures.end()) it = m_textures.find(CCFileUtils::sharedFileUtils()->fullPathForFilename(key));
    if (it == m_textures.end()) return;
    it->second->release();
    m_textures.erase(it);
}

}  // namespace cocos2d
