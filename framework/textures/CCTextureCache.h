#pragma once
// Textures by resolved file path, so every sprite of one image shares one texture.

#include <map>
#include <string>

#include "framework/textures/CCTexture2D.h"

namespace cocos2d {

class CCImage;

class CCTextureCache : public CCObject {
public:
    static CCTextureCache* sharedTextureCache();
    static void purgeSharedTextureCache();

    // The texture for the image file, loaded on first use; null when the file cannot be read or decoded.
    CCTexture2D* addImage(const char* path);
    // A texture from an already-decoded image, cached under key (particle textures embedded in their file).
    CCTexture2D* addUIImage(CCImage* image, const char* key);
    CCTexture2D* textureForKey(const char* key);
    // Drops only the cache's references: live sprites keep their textures, later loads read the files again.
    void removeAllTextures();
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const char* key);
    size_t textureCount() const { return m_textures.size(); }

    ~CCTextureCache() override;

private:
    CCTextureCache() = default;
    std::map<std::string, CCTexture2D*> m_textures;  // retained
};

}  // namespace cocos2d
