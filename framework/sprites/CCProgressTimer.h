#pragma once
// Shows part of a sprite: a bar that grows from a midpoint in the directions the change rate allows.

#include "framework/nodes/CCNode.h"
#include "framework/nodes/CCProtocols.h"
#include "framework/sprites/CCSprite.h"

namespace cocos2d {

// Only the bar is drawn; a radial timer (the default type) shows nothing until its type is set to bar.
enum CCProgressTimerType {
    kCCProgressTimerTypeRadial,
    kCCProgressTimerTypeBar,
};

class CCProgressTimer : public CCNode, public CCRGBAProtocol {
public:
    CCProgressTimer();
    ~CCProgressTimer() override;

    // Retains the sprite (not as a child); its texture, rectangle, colour and opacity are drawn.
    static CCProgressTimer* create(CCSprite* sprite);
    bool initWithSprite(CCSprite* sprite);

    CCProgressTimerType getType() const { return m_eType; }
    void setType(CCProgressTimerType type) { m_eType = type; }
    float getPercentage() const { return m_fPercentage; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    CCSprite* getSprite() const { return m_pSprite; }
    void setSprite(CCSprite* sprite);
    // The point (0..1 in the sprite) the bar grows from.
    void setMidpoint(const CCPoint& point);
    const CCPoint& getMidpoint() const { return m_tMidpoint; }
    // 1 lets the bar grow along that axis, 0 keeps it full along it.
    void setBarChangeRate(const CCPoint& rate) { m_tBarChangeRate = rate; }
    const CCPoint& getBarChangeRate() const { return m_tBarChangeRate; }

    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override;
    GLubyte getOpacity() override;
    void setOpacity(GLubyte opacity) override;
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }

    void draw() override;

private:

    CCProgressTimerType m_eType;
    float m_fPercentage;
    CCSprite* m_pSprite;
    CCPoint m_tMidpoint;
    CCPoint m_tBarChangeRate;
};

}  // namespace cocos2d
