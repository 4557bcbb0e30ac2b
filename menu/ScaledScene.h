#pragma once
// The base of every scene: the 640 x 860 design area scaled uniformly to the window and centred (lifted in ad
// mode), with the volume layer on top. Derived scenes add their layers to getContent(), never to the scene.
#include "framework/nodes/CCLayer.h"
#include "framework/nodes/CCScene.h"

class ScaledScene : public cocos2d::CCScene {
 public:
  // Answers the volume keys with a short-lived label, "Volume: N%" in the player's language ([localization]
  // "volume" of game.ini).
  class VolumeLayer : public cocos2d::CCLayer {
   public:
    static VolumeLayer* create();
    bool init() override;
    // Clamps to 0..1, hands the volume to the audio engine and shows it.
    void setVolume(float volume);
    float getVolume() const { return volume_; }
    void removeLabel(cocos2d::CCObject* label);
    bool keyVolumeUpClicked() override;
    bool keyVolumeDownClicked() override;

    // The tag of the volume labels, and the font they are drawn in.
    static constexpr int kLabelTag = 1;
    static constexpr const char* kLabelFont = "Arial";
    static constexpr int kLabelFontSize = 60;

   private:
    float volume_ = 1.0f;
  };

  static ScaledScene* create();
  bool init() override;
  // Once the scene has arrived, it opens the popup that the scene before it left (openPopupInNextScene).
  void onEnterTransitionDidFinish() override;
  cocos2d::CCNode* getContent() const { return content_; }

  // The z order of the volume layer inside the content.
  static constexpr int kVolumeLayerZ = 100;

 protected:
  cocos2d::CCLayer* content_ = nullptr;
};

// The create pattern of every scene and layer: allocate, init, autorelease; null (object deleted) when init fails.
template <typename T, typename... Args>
T* createNode(Args&&... args) {
  T* node = new T(std::forward<Args>(args)...);
  if (!node->init()) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}
