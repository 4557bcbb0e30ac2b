/*
 * Sets the start scale and full transparency first, then runs two 0.2 s actions together that
 * shrink the sprite to scale 1 and fade it in.
 */
#include "game/appear_effect.h"

#include "framework/actions/CCActionInterval.h"
#include "framework/sprites/CCSprite.h"

namespace {

constexpr float kAppearScale = 8.0f;
constexpr float kAppearSeconds = 0.2f;

}  // namespace

void appear(cocos2d::CCSprite* sprite) {
  sprite->setScale(kAppearScale);
  sprite->setOpacity(0);
  sprite->runAction(cocos2d::CCScaleTo::create(kAppearSeconds, 1.0f));
  sprite->runAction(cocos2d::CCFadeIn::create(kAppearSeconds));
}
