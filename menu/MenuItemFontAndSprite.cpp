/*
 * A menu button that layers up to three image children under a TrueType label and swaps their
 * visibility with the enabled and pressed states. create and initWithImage make an empty label
 * from the current CCMenuItemFont defaults, route clicks to MenuLayer::onItemClicked and attach
 * the normal image at z 0 under the label at z 1. Every change of an image, its scale, the label
 * or its text ends in layout, which sizes the item from the scaled normal image and centres the
 * label on it. selected and unselected shrink the item to kPressedScale of its resting scale and
 * back with a tagged CCScaleTo.
 */
#include "menu/MenuItemFontAndSprite.h"

#include "framework/actions/CCActionInterval.h"
#include "framework/nodes/CCProtocols.h"
#include "framework/text/CCLabelTTF.h"
#include "menu/MenuLayer.h"

using namespace cocos2d;

namespace {
// A press shrinks the button to this share of its resting size, over this many seconds each way.
constexpr float kPressedScale = 0.9f;
constexpr float kPressDuration = 0.05f;

void showIf(CCNode* node, bool visible) {
  if (node) node->setVisible(visible);
}
}  // namespace

MenuItemFontAndSprite* MenuItemFontAndSprite::create(CCNode* normalImage, MenuLayer* target) {
  MenuItemFontAndSprite* item = new MenuItemFontAndSprite();
  if (!item->initWithImage(normalImage, target)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItemFontAndSprite::initWithImage(CCNode* normalImage, MenuLayer* target) {
  fontName_ = CCMenuItemFont::fontName();
  fontSize_ = CCMenuItemFont::fontSize();
  CCLabelTTF* label = CCLabelTTF::create("", fontName_.c_str(), static_cast<float>(fontSize_));
  if (!label) return false;
  if (!initWithLabel(label, target, menu_selector(MenuLayer::onItemClicked))) return false;
  setNormalImage(normalImage);
  // setImage adds every image at z 0, so raising the label to z 1 keeps the text drawn over the
  // images.
  reorderChild(label, 1);
  layout();
  return true;
}

// The new image is added before the old one is removed; the public setters return early on an
// unchanged image, so the same node is never added twice.
void MenuItemFontAndSprite::setImage(CCNode*& slot, CCNode* image, int tag) {
  if (image) addChild(image, 0, tag);
  if (slot) removeChild(slot, true);
  slot = image;
}

void MenuItemFontAndSprite::setNormalImage(CCNode* image) {
  if (image == normalImage_) return;
  setImage(normalImage_, image, kNormalImageTag);
  layout();
  updateImages();
}

void MenuItemFontAndSprite::setSelectedImage(CCNode* image) {
  if (image == selectedImage_) return;
  setImage(selectedImage_, image, kSelectedImageTag);
  updateImages();
  layout();
}

void MenuItemFontAndSprite::setDisabledImage(CCNode* image) {
  if (image == disabledImage_) return;
  setImage(disabledImage_, image, kDisabledImageTag);
  updateImages();
  layout();
}

void MenuItemFontAndSprite::setImageScale(float scaleX, float scaleY) {
  if (!normalImage_) return;
  for (CCNode* image : {normalImage_, selectedImage_, disabledImage_}) {
    if (!image) continue;
    image->setScaleX(scaleX);
    image->setScaleY(scaleY);
  }
  layout();
}

// dynamic_cast yields null for a missing image and for a node without colour support alike, so
// both are skipped.
void MenuItemFontAndSprite::setImageColors(const ccColor3B colors[3]) {
  CCNode* images[] = {normalImage_, selectedImage_, disabledImage_};
  for (int i = 0; i < 3; ++i)
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(images[i])) rgba->setColor(colors[i]);
}

void MenuItemFontAndSprite::setImageOpacities(const GLubyte opacities[3]) {
  CCNode* images[] = {normalImage_, selectedImage_, disabledImage_};
  for (int i = 0; i < 3; ++i)
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(images[i])) rgba->setOpacity(opacities[i]);
}

void MenuItemFontAndSprite::setLabel(CCNode* label) {
  CCMenuItemLabel::setLabel(label);
  layout();
}

void MenuItemFontAndSprite::setString(const char* text) {
  CCMenuItemLabel::setString(text);
  layout();
}

void MenuItemFontAndSprite::setEnabled(bool enabled) {
  // Returning on an unchanged state avoids resetting the images, which would hide a selected image
  // shown during a press.
  if (enabled == isEnabled()) return;
  CCMenuItemLabel::setEnabled(enabled);
  updateImages();
}

void MenuItemFontAndSprite::updateImages() {
  // Without a disabled image, a disabled item falls through and shows its normal image.
  if (!isEnabled() && disabledImage_) {
    showIf(normalImage_, false);
    showIf(selectedImage_, false);
    showIf(disabledImage_, true);
    return;
  }
  showIf(normalImage_, true);
  showIf(selectedImage_, false);
  showIf(disabledImage_, false);
}

void MenuItemFontAndSprite::selected() {
  if (isEnabled()) {
    CCMenuItem::selected();
    // A running zoom means a release is still scaling back, so the resting scale recorded earlier
    // is kept: from 1.0, a quick re-press at 0.95 still targets 0.9, not 0.855.
    if (getActionByTag(kZoomActionTag))
      stopActionByTag(kZoomActionTag);
    else
      m_fOriginalScale = getScale();
    CCAction* zoom = CCScaleTo::create(kPressDuration, m_fOriginalScale * kPressedScale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
  }
  // With no selected image the normal one stays visible as the pressed look; showIf ignores the
  // missing selected slot.
  if (normalImage_) {
    showIf(disabledImage_, false);
    showIf(normalImage_, selectedImage_ == nullptr);
    showIf(selectedImage_, true);
  }
}

void MenuItemFontAndSprite::unselected() {
  if (isEnabled()) {
    CCMenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    CCAction* zoom = CCScaleTo::create(kPressDuration, m_fOriginalScale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
  }
  showIf(normalImage_, true);
  showIf(selectedImage_, false);
  showIf(disabledImage_, false);
}

void MenuItemFontAndSprite::layout() {
  CCNode* label = getLabel();
  CCSize size(1, 1);
  if (normalImage_) {
    const CCSize imageSize = normalImage_->getContentSize();
    size = CCSize(imageSize.width * normalImage_->getScaleX(), imageSize.height * normalImage_->getScaleY());
  } else if (label) {
    size = label->getContentSize();
  }
  setContentSize(size);
  for (CCNode* image : {normalImage_, selectedImage_, disabledImage_})
    if (image) image->setAnchorPoint(CCPoint(0, 0));
  if (normalImage_ && label) {
    const CCSize labelSize = label->getContentSize();
    // An empty label has no size to centre by; it draws nothing, so any finite anchor will do.
    if (labelSize.width == 0 || labelSize.height == 0) {
      label->setAnchorPoint(CCPoint(0.5f, 0.5f));
    } else {
      // This anchor puts the label's centre at the item's centre when the label sits at the item's
      // origin. Example: item 200 x 80 and label 100 x 20 give anchor (-0.5, -1.5), so the label
      // spans 50 to 150 across and 30 to 50 up, centred.
      label->setAnchorPoint(CCPoint((labelSize.width - size.width) * 0.5f / labelSize.width,
                                    (labelSize.height - size.height) * 0.5f / labelSize.height));
    }
  }
}
