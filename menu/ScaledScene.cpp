/*
 * Sets up the scaled content layer that scenes draw into, and the volume layer that answers the
 * volume keys. init sizes and places the content from the window size and ad mode. The volume
 * layer starts from the audio engine's volume. Each key press moves it by a tenth, clamps it,
 * passes it to the engine and redraws two labels, which fade and then remove themselves.
 */
#include "menu/ScaledScene.h"

#include <cmath>

#include "app/SimpleAudioEngine.h"
#include "app/ad_mode.h"
#include "app/format_string.h"
#include "app/ini_store.h"
#include "framework/actions/CCActionInstant.h"
#include "framework/actions/CCActionInterval.h"
#include "framework/director/CCDirector.h"
#include "framework/text/CCLabelTTF.h"
#include "menu/next_scene_popup.h"
#include "menu/scene_layout.h"

using namespace cocos2d;

namespace {
constexpr float kVolumeStep = 0.1f;
constexpr float kLabelLifetime = 1.0f;
constexpr const char* kDefaultVolumeText = "Volume: %d%%";
}  // namespace

ScaledScene* ScaledScene::create() { return createNode<ScaledScene>(); }

bool ScaledScene::init() {
  if (!CCScene::init()) return false;
  content_ = CCLayer::create();
  if (!content_) return false;
  addChild(content_);
  const CCSize size = CCDirector::sharedDirector()->getWinSize();
  const SceneLayout layout = computeSceneLayout(size.width, size.height, g_adMode);
  content_->setScale(layout.scale);
  content_->setPosition(layout.x, layout.y);
  if (VolumeLayer* volume = VolumeLayer::create()) content_->addChild(volume, kVolumeLayerZ);
  return true;
}

void ScaledScene::onEnterTransitionDidFinish() {
  CCScene::onEnterTransitionDidFinish();
  // Waits until the transition has finished, so the pending popup opens in this scene's content
  // layer once the scene is shown.
  openWaitingPopup(content_);
}

ScaledScene::VolumeLayer* ScaledScene::VolumeLayer::create() { return createNode<VolumeLayer>(); }

bool ScaledScene::VolumeLayer::init() {
  if (!CCLayer::init()) return false;
  setKeypadEnabled(true);
  volume_ = CocosDenshion::SimpleAudioEngine::sharedEngine()->getVolume();
  return true;
}

bool ScaledScene::VolumeLayer::keyVolumeUpClicked() {
  setVolume(volume_ + kVolumeStep);
  return true;
}

bool ScaledScene::VolumeLayer::keyVolumeDownClicked() {
  setVolume(volume_ - kVolumeStep);
  return true;
}

void ScaledScene::VolumeLayer::setVolume(float volume) {
  // The negated test also catches NaN, which fails every comparison, and sets it to 0.
  if (!(volume >= 0.0f)) volume = 0.0f;
  if (volume > 1.0f) volume = 1.0f;
  volume_ = volume;
  CocosDenshion::SimpleAudioEngine::sharedEngine()->setVolume(volume);
  while (getChildByTag(kLabelTag)) removeChildByTag(kLabelTag, true);

  // The text is a translation from game.ini: its one "%d" takes the percentage, nothing else is formatted.
  char text[200];
  formatOneNumber(text, sizeof text, getIniValue("localization", "volume", 0, kDefaultVolumeText),
                  10 * static_cast<int>(std::trunc(volume_ * 10 + 0.5f)));
  // A black copy a few units down and left stands behind the label as its shadow.
  const struct {
    CCPoint position;
    bool shadow;
  } labels[] = {{CCPoint(320, 480), true}, {CCPoint(316, 484), false}};
  for (const auto& spec : labels) {
    CCLabelTTF* label = CCLabelTTF::create(text, kLabelFont, kLabelFontSize);
    if (!label) continue;
    label->setPosition(spec.position);
    if (spec.shadow) label->setColor(ccBLACK);
    // Each label fades for a second, and then the callback gets the label as its object and
    // removes it.
    label->runAction(CCSequence::createWithTwoActions(
        CCFadeOut::create(kLabelLifetime), CCCallFuncO::create(this, callfuncO_selector(VolumeLayer::removeLabel), label)));
    addChild(label, 0, kLabelTag);
  }
}

void ScaledScene::VolumeLayer::removeLabel(CCObject* label) {
  // Cleanup on removal also stops the label's actions.
  if (CCNode* node = dynamic_cast<CCNode*>(label)) node->removeFromParentAndCleanup(true);
}
