#pragma once
// The button of every game.ini menu: a TrueType label centred over up to three images (normal, pressed,
// disabled). The images swap with the state, and a press shrinks the button briefly instead of enlarging it.
#include <string>

#include "framework/base/ccTypes.h"
#include "framework/menus/CCMenuItem.h"

class MenuLayer;

class MenuItemFontAndSprite : public cocos2d::CCMenuItemLabel {
 public:
  // The tags of the three images among the item's children.
  static constexpr int kNormalImageTag = 1;
  static constexpr int kSelectedImageTag = 2;
  static constexpr int kDisabledImageTag = 3;

  // A new item for target's click handler with the given normal image (null: a text-only button), autoreleased;
  // null when it cannot be made.
  static MenuItemFontAndSprite* create(cocos2d::CCNode* normalImage, MenuLayer* target);

  MenuItemFontAndSprite() = default;

  // Makes the label from the current menu-item font defaults, sends clicks to target's onItemClicked and takes
  // the normal image.
  bool initWithImage(cocos2d::CCNode* normalImage, MenuLayer* target);

  cocos2d::CCNode* getNormalImage() const { return normalImage_; }
  cocos2d::CCNode* getSelectedImage() const { return selectedImage_; }
  cocos2d::CCNode* getDisabledImage() const { return disabledImage_; }
  virtual void setNormalImage(cocos2d::CCNode* image);
  virtual void setSelectedImage(cocos2d::CCNode* image);
  virtual void setDisabledImage(cocos2d::CCNode* image);

  // Scales every image (only when there is a normal image).
  void setImageScale(float scaleX, float scaleY);
  // Normal, selected, disabled; each only where that image exists.
  void setImageColors(const cocos2d::ccColor3B colors[3]);
  void setImageOpacities(const GLubyte opacities[3]);

  void setLabel(cocos2d::CCNode* label);
  void setString(const char* text) override;
  void setEnabled(bool enabled) override;
  void selected() override;
  void unselected() override;
  // Shows the image of the current state.
  virtual void updateImages();

  unsigned int getFontSize() const { return fontSize_; }
  const std::string& getFontName() const { return fontName_; }

 private:
  void setImage(cocos2d::CCNode*& slot, cocos2d::CCNode* image, int tag);
  void layout();

  cocos2d::CCNode* normalImage_ = nullptr;
  cocos2d::CCNode* selectedImage_ = nullptr;
  cocos2d::CCNode* disabledImage_ = nullptr;
  unsigned int fontSize_ = 0;
  std::string fontName_;
};
