#pragma once
// A textured quad: a rectangle of a texture, tinted and faded, optionally flipped. Without a texture it draws
// nothing.

#include "framework/nodes/CCNode.h"
#include "framework/nodes/CCProtocols.h"
#include "framework/render/Renderer.h"

namespace cocos2d {

class CCTexture2D;

class CCSprite : public CCNode, public CCTextureProtocol, public CCRGBAProtocol {
public:
    CCSprite();
    ~CCSprite() override;

    static CCSprite* create();
    // Null when the image cannot be loaded.
    static CCSprite* create(const char* fileName);
    static CCSprite* create(const char* fileName, const CCRect& rect);
    static CCSprite* createWithTexture(CCTexture2D* texture);
    static CCSprite* createWithTexture(CCTexture2D* texture, const CCRect& rect);

    bool init() override;
    virtual bool initWithTexture(CCTexture2D* texture);
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    virtual bool initWithFile(const char* fileName);
    virtual bool initWithFile(const char* fileName, const CCRect& rect);

    // Keeps the texture rectangle; null is allowed and leaves the sprite drawing nothing.
    void setTexture(CCTexture2D* texture) override;
    CCTexture2D* getTexture() override { return m_pTexture; }
    // In points of the texture; the content size follows it.
    virtual void setTextureRect(const CCRect& rect);
    const CCRect& getTextureRect() const { return m_obRect; }

    void setColor(const ccColor3B& color) override { m_sColor = color; }
    const ccColor3B& getColor() override { return m_sColor; }
    GLubyte getOpacity() override { return m_nOpacity; }
    void setOpacity(GLubyte opacity) override { m_nOpacity = opacity; }
    void setOpacityModifyRGB(bool value) override { m_bOpacityModifyRGB = value; }
    bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_sBlendFunc; }

    void setFlipX(bool flipX) { m_bFlipX = flipX; }
    void setFlipY(bool flipY) { m_bFlipY = flipY; }
    bool isFlipX() const { return m_bFlipX; }
    bool isFlipY() const { return m_bFlipY; }

    void draw() override;

    // The quad in the sprite's own space (bottom-left, bottom-right, top-left, top-right), transformed by t.
    // False without a texture.
    bool quadVertices(const CCAffineTransform& t, render::Vertex out[4]);

protected:
    CCTexture2D* m_pTexture;  // retained
    CCRect m_obRect;
    ccColor3B m_sColor;
    GLubyte m_nOpacity;
    bool m_bOpacityModifyRGB;
    ccBlendFunc m_sBlendFunc;
    bool m_bFlipX;
    bool m_bFlipY;
};

}  // namespace cocos2d
