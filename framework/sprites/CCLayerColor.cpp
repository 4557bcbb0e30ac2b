/*
 * Fills the node's content rectangle with one colour and opacity. Each create function constructs
 * a layer and runs the matching init, then either autoreleases it or deletes it and returns null.
 * Every init path goes through initWithColor, which relies on CCLayer::init for a window-sized
 * content size; the sized variant then replaces that size. draw submits one untextured quad
 * through the shared renderer on every call.
 */
#include "framework/sprites/CCLayerColor.h"

#include "framework/sprites/SpriteVertices.h"

namespace cocos2d {

// These defaults hold until init runs: black at zero opacity with premultiplied blending.
CCLayerColor::CCLayerColor() : m_tColor(ccBLACK), m_cOpacity(0), m_tBlendFunc(kCCBlendFuncPremultiplied) {}

CCLayerColor* CCLayerColor::create() {
    CCLayerColor* layer = new CCLayerColor();
    if (layer->init()) return static_cast<CCLayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color) {
    CCLayerColor* layer = new CCLayerColor();
    if (layer->initWithColor(color)) return static_cast<CCLayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color, GLfloat width, GLfloat height) {
    CCLayerColor* layer = new CCLayerColor();
    if (layer->initWithColor(color, width, height)) return static_cast<CCLayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

// Plain init gives transparent black.
bool CCLayerColor::init() { return initWithColor(ccc4(0, 0, 0, 0)); }

bool CCLayerColor::initWithColor(const ccColor4B& color) {
    if (!CCLayer::init()) return false;  // content size = window
    m_tColor = ccc3(color.r, color.g, color.b);
    m_cOpacity = color.a;
    return true;
}

bool CCLayerColor::initWithColor(const ccColor4B& color, GLfloat width, GLfloat height) {
    if (!initWithColor(color)) return false;
    setContentSize(CCSize(width, height));
    return true;
}

// Each resize keeps the other dimension and goes through setContentSize.
void CCLayerColor::changeWidth(GLfloat width) { setContentSize(CCSize(width, m_obContentSize.height)); }
void CCLayerColor::changeHeight(GLfloat height) { setContentSize(CCSize(m_obContentSize.width, height)); }
void CCLayerColor::changeWidthAndHeight(GLfloat width, GLfloat height) { setContentSize(CCSize(width, height)); }

void CCLayerColor::draw() {
    const CCAffineTransform& t = getModelViewTransform();
    const ccColor4B c = drawColor(m_tColor, m_cOpacity, true);
    const float w = m_obContentSize.width, h = m_obContentSize.height;
    // The corners come in the order bottom-left, bottom-right, top-left, top-right that drawQuads
    // requires, mapped from the layer's rectangle by the model-view transform.
    const render::Vertex quad[4] = {makeVertex(t, 0, 0, 0, 0, c), makeVertex(t, w, 0, 1, 0, c),
                                    makeVertex(t, 0, h, 0, 1, c), makeVertex(t, w, h, 1, 1, c)};
    // A null texture makes the renderer use its white texture, so only the vertex colour shows.
    render::Renderer::instance().drawQuads(nullptr, toRenderBlend(m_tBlendFunc), quad, 1, render::QuadStats::Sprite);
}

}  // namespace cocos2d
