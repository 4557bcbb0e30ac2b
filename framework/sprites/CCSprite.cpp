/*
 * Builds sprites and turns them into one textured quad each. Each factory allocates a sprite, runs
 * one init variant and hands it back autoreleased, or deletes it and returns null when init fails.
 * Every init path ends in initWithTexture(texture, rect), which resets tint, opacity, blend and
 * flip before setting the texture and rectangle. quadVertices maps the rectangle to texture
 * coordinates and corner positions under a transform, and draw sends those four vertices to the
 * renderer with the sprite's blend function.
 */
#include "framework/sprites/CCSprite.h"

#include "framework/sprites/SpriteVertices.h"
#include "framework/textures/CCTexture2D.h"
#include "framework/textures/CCTextureCache.h"

namespace cocos2d {

CCSprite::CCSprite()
    : m_pTexture(nullptr),
      m_obRect(CCRectZero),
      m_sColor(ccWHITE),
      m_nOpacity(255),
      m_bOpacityModifyRGB(true),
      m_sBlendFunc(kCCBlendFuncPremultiplied),
      m_bFlipX(false),
      m_bFlipY(false) {}

CCSprite::~CCSprite() { CC_SAFE_RELEASE(m_pTexture); }

CCSprite* CCSprite::create() {
    CCSprite* sprite = new CCSprite();
    // On failure the sprite still holds only the reference from new, so plain delete frees it and
    // the caller gets null.
    if (sprite->init()) return static_cast<CCSprite*>(sprite->autorelease());
    delete sprite;
    return nullptr;
}

CCSprite* CCSprite::create(const char* fileName) {
    CCSprite* sprite = new CCSprite();
    if (sprite->initWithFile(fileName)) return static_cast<CCSprite*>(sprite->autorelease());
    delete sprite;
    return nullptr;
}

CCSprite* CCSprite::create(const char* fileName, const CCRect& rect) {
    CCSprite* sprite = new CCSprite();
    if (sprite->initWithFile(fileName, rect)) return static_cast<CCSprite*>(sprite->autorelease());
    delete sprite;
    return nullptr;
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture) {
    CCSprite* sprite = new CCSprite();
    if (sprite->initWithTexture(texture)) return static_cast<CCSprite*>(sprite->autorelease());
    delete sprite;
    return nullptr;
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
    CCSprite* sprite = new CCSprite();
    if (sprite->initWithTexture(texture, rect)) return static_cast<CCSprite*>(sprite->autorelease());
    delete sprite;
    return nullptr;
}

// With no texture and a zero rectangle the content size is zero, and quadVertices fails, so draw
// shows nothing until a texture is set.
bool CCSprite::init() { return initWithTexture(nullptr, CCRectZero); }

bool CCSprite::initWithTexture(CCTexture2D* texture) {
    // The rectangle covers the whole texture in points; a texture whose content size is 64x32
    // gives (0, 0, 64, 32).
    const CCRect rect = texture ? CCRect(0, 0, texture->getContentSize().width, texture->getContentSize().height)
                                : CCRectZero;
    return initWithTexture(texture, rect);
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
    // Defaults are set again here, not only in the constructor, so every init path starts from the
    // same tint, opacity, blend and flip state.
    if (!CCNode::init()) return false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_sColor = ccWHITE;
    m_nOpacity = 255;
    m_bOpacityModifyRGB = true;
    m_sBlendFunc = kCCBlendFuncPremultiplied;
    m_bFlipX = m_bFlipY = false;
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool CCSprite::initWithFile(const char* fileName) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileName);
    // A failed load short-circuits before init, and the create wrapper then deletes the sprite.
    return texture && initWithTexture(texture);
}

bool CCSprite::initWithFile(const char* fileName, const CCRect& rect) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileName);
    return texture && initWithTexture(texture, rect);
}

void CCSprite::setTexture(CCTexture2D* texture) {
    // Passing the texture already held is a no-op, so no retain and release are made for it.
    if (texture == m_pTexture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

void CCSprite::setTextureRect(const CCRect& rect) {
    m_obRect = rect;
    setContentSize(rect.size);
}

bool CCSprite::quadVertices(const CCAffineTransform& t, render::Vertex out[4]) {
    if (!m_pTexture || !m_pTexture->gpuTexture()) return false;
    const float scale = m_pTexture->getPixelScale();
    const float pw = static_cast<float>(m_pTexture->getPixelsWide());
    const float ph = static_cast<float>(m_pTexture->getPixelsHigh());
    // The rectangle is in points; scale turns it into pixels and dividing by the texture's pixel
    // size gives coordinates from 0 to 1. With scale 2, 256 pixels wide, origin x 32 and width 64:
    // left 64/256 = 0.25, right 192/256 = 0.75.
    float left = m_obRect.origin.x * scale / pw;
    float right = (m_obRect.origin.x + m_obRect.size.width) * scale / pw;
    float top = m_obRect.origin.y * scale / ph;
    float bottom = (m_obRect.origin.y + m_obRect.size.height) * scale / ph;
    // When the GPU texture is stored upside down, v is mirrored: a top of 0.25 becomes 0.75.
    if (m_pTexture->gpuTexture()->isFlippedY()) {
        top = 1.f - top;
        bottom = 1.f - bottom;
    }
    // Flipping swaps texture coordinates only; the quad keeps its place and size.
    if (m_bFlipX) std::swap(left, right);
    if (m_bFlipY) std::swap(top, bottom);
    // Corner positions use the rectangle's size in points, matching the content size
    // setTextureRect set.
    const float w = m_obRect.size.width, h = m_obRect.size.height;
    const ccColor4B c = drawColor(m_sColor, m_nOpacity, m_bOpacityModifyRGB);
    out[0] = makeVertex(t, 0, 0, left, bottom, c);
    out[1] = makeVertex(t, w, 0, right, bottom, c);
    out[2] = makeVertex(t, 0, h, left, top, c);
    out[3] = makeVertex(t, w, h, right, top, c);
    return true;
}

void CCSprite::draw() {
    render::Vertex quad[4];
    // Nothing is drawn when quadVertices fails, which also means m_pTexture is non-null on the
    // line below.
    if (!quadVertices(getModelViewTransform(), quad)) return;
    render::Renderer::instance().drawQuads(m_pTexture->gpuTexture(), toRenderBlend(m_sBlendFunc), quad, 1,
                                           render::QuadStats::Sprite);
}

}  // namespace cocos2d
