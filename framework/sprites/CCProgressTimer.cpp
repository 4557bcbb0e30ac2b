/*
 * Draws part of a retained sprite as a bar. The setters clamp the percentage to 0..100 and the
 * midpoint to the unit square, and colour and opacity pass through to the sprite. Each draw takes
 * texture coordinates and colour from the sprite's quad corners and computes the visible rectangle
 * in unit coordinates. It then submits that rectangle, scaled to the sprite's content size, as one
 * 4-vertex strip. Nothing is drawn without a sprite, for the radial type, or at 0 percent.
 */
#include "framework/sprites/CCProgressTimer.h"

#include <algorithm>

#include "framework/sprites/SpriteVertices.h"
#include "framework/textures/CCTexture2D.h"

namespace cocos2d {

CCProgressTimer::CCProgressTimer()
    : m_eType(kCCProgressTimerTypeRadial),
      m_fPercentage(0),
      m_pSprite(nullptr),
      m_tMidpoint(0.5f, 0.5f),
      m_tBarChangeRate(1, 1) {}

// Releases the sprite retained by setSprite.
CCProgressTimer::~CCProgressTimer() { CC_SAFE_RELEASE(m_pSprite); }

CCProgressTimer* CCProgressTimer::create(CCSprite* sprite) {
    CCProgressTimer* timer = new CCProgressTimer();
    if (timer->initWithSprite(sprite)) return static_cast<CCProgressTimer*>(timer->autorelease());
    delete timer;
    return nullptr;
}

bool CCProgressTimer::initWithSprite(CCSprite* sprite) {
    if (!CCNode::init()) return false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setPercentage(0);
    setSprite(sprite);
    return true;
}

void CCProgressTimer::setPercentage(float percentage) { m_fPercentage = std::clamp(percentage, 0.f, 100.f); }

void CCProgressTimer::setSprite(CCSprite* sprite) {
    // Setting the same sprite again does nothing. A new one is retained before the old is
    // released, and the content size follows it, or becomes zero for null.
    if (sprite == m_pSprite) return;
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(m_pSprite);
    m_pSprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : CCSizeZero);
}

void CCProgressTimer::setMidpoint(const CCPoint& point) {
    m_tMidpoint = CCPoint(std::clamp(point.x, 0.f, 1.f), std::clamp(point.y, 0.f, 1.f));
}

void CCProgressTimer::setColor(const ccColor3B& color) {
    if (m_pSprite) m_pSprite->setColor(color);
}

const ccColor3B& CCProgressTimer::getColor() {
    // A static fallback, because the function returns a reference that must outlive the call.
    static const ccColor3B white = ccWHITE;
    return m_pSprite ? m_pSprite->getColor() : white;
}

// Without a sprite, opacity reads as fully opaque.
GLubyte CCProgressTimer::getOpacity() { return m_pSprite ? m_pSprite->getOpacity() : 255; }

void CCProgressTimer::setOpacity(GLubyte opacity) {
    if (m_pSprite) m_pSprite->setOpacity(opacity);
}

void CCProgressTimer::draw() {
    if (!m_pSprite || m_eType != kCCProgressTimerTypeBar) return;
    render::Vertex corners[4];
    // Only the texture coordinates and colour of these corners are used; positions are rebuilt
    // below from the content size.
    if (!m_pSprite->quadVertices(CCAffineTransformIdentity, corners)) return;
    if (m_fPercentage <= 0) return;

    // The shown part of the unit square: it grows from the midpoint along the axes the change rate allows and
    // is pushed back inside when it would leave the sprite.
    const float alpha = m_fPercentage / 100.f;
    // For 50 percent with change rate (1, 0), alpha 0.5 gives offset.x = (1 - 1 + 0.5) * 0.5 =
    // 0.25 and offset.y = (1 - 0 + 0) * 0.5 = 0.5, so y stays full and x is half.
    const CCPoint offset((1.f - m_tBarChangeRate.x + alpha * m_tBarChangeRate.x) * 0.5f,
                         (1.f - m_tBarChangeRate.y + alpha * m_tBarChangeRate.y) * 0.5f);
    CCPoint lo(m_tMidpoint.x - offset.x, m_tMidpoint.y - offset.y);
    CCPoint hi(m_tMidpoint.x + offset.x, m_tMidpoint.y + offset.y);
    // Shifting instead of clipping keeps the size: with midpoint x 0 and offset 0.25, lo.x -0.25
    // and hi.x 0.25 become 0 and 0.5.
    if (lo.x < 0) { hi.x -= lo.x; lo.x = 0; }
    if (hi.x > 1) { lo.x -= hi.x - 1; hi.x = 1; }
    if (lo.y < 0) { hi.y -= lo.y; lo.y = 0; }
    if (hi.y > 1) { lo.y -= hi.y - 1; hi.y = 1; }

    const CCAffineTransform& t = getModelViewTransform();
    const CCSize size = m_pSprite->getContentSize();
    const render::Vertex& bl = corners[0];
    const render::Vertex& tr = corners[3];
    // The bottom-left corner's colour is used for all four vertices.
    const ccColor4B c{bl.r, bl.g, bl.b, bl.a};
    auto vertex = [&](float fx, float fy) {
        // Texture coordinates interpolate between the bottom-left and top-right corners by the
        // same fractions as the positions.
        return makeVertex(t, fx * size.width, fy * size.height, bl.u + (tr.u - bl.u) * fx, bl.v + (tr.v - bl.v) * fy,
                          c);
    };
    // The strip order bottom-left, bottom-right, top-left, top-right gives two triangles covering
    // the rectangle.
    const render::Vertex strip[4] = {vertex(lo.x, lo.y), vertex(hi.x, lo.y), vertex(lo.x, hi.y), vertex(hi.x, hi.y)};
    render::Renderer::instance().drawStrip(m_pSprite->getTexture()->gpuTexture(),
                                           toRenderBlend(m_pSprite->getBlendFunc()), strip, 4);
}

}  // namespace cocos2d
