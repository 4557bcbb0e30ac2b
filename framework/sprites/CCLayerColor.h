/*
 * Declares a colour-filled layer whose colour, opacity and blend function are plain fields, read
 * by draw each time it runs. Instances come from the static create functions, which call one of
 * the virtual init functions.
 */
#pragma once
// A layer filled with one colour (what a fade transition fades through).

#include "framework/nodes/CCLayer.h"
#include "framework/nodes/CCProtocols.h"

namespace cocos2d {

class CCLayerColor : public CCLayer, public CCRGBAProtocol, public CCBlendProtocol {
public:
    CCLayerColor();

    static CCLayerColor* create();
    // As large as the window.
    static CCLayerColor* create(const ccColor4B& color);
    static CCLayerColor* create(const ccColor4B& color, GLfloat width, GLfloat height);

    bool init() override;
    virtual bool initWithColor(const ccColor4B& color);
    virtual bool initWithColor(const ccColor4B& color, GLfloat width, GLfloat height);

    // Each helper changes one or both dimensions of the content size, which draw fills.
    void changeWidth(GLfloat width);
    void changeHeight(GLfloat height);
    void changeWidthAndHeight(GLfloat width, GLfloat height);

    // Colour and opacity are stored separately and combined only in draw.
    void setColor(const ccColor3B& color) override { m_tColor = color; }
    const ccColor3B& getColor() override { return m_tColor; }
    GLubyte getOpacity() override { return m_cOpacity; }
    void setOpacity(GLubyte opacity) override { m_cOpacity = opacity; }
    // Opacity never scales the stored RGB: the setter ignores its argument and the query always
    // answers false.
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }
    // Stored as given and converted to the renderer's blend factors in draw.
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }

    void draw() override;

protected:
    ccColor3B m_tColor;
    GLubyte m_cOpacity;
    ccBlendFunc m_tBlendFunc;
};

}  // namespace cocos2d
