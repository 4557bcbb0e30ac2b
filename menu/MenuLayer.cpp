/*
 * Builds one menu section of the ini into nodes on this layer and routes their clicks. buildMenu
 * reads the section, lets makeNode reuse or replace each item's node by its index tag, puts the
 * buttons into a fresh MenuLayerMenu tagged kMenuNodeTag and starts banner bobbing and the
 * auto-click timer; it runs at init and again through reloads. onItemClicked plays the click
 * sample, reports a tracked click, then tries a built-in function, a registered menu function and
 * finally the click callback. The popup level shifts the touch priorities of layer and menu, and a
 * touch on an input item hands that field the keyboard.
 */
#include "menu/MenuLayer.h"

#include <vector>

#include "app/ad_mode.h"
#include "app/analytics_facade.h"
#include "app/ini_store.h"
#include "app/play_sample.h"
#include "app/sound_setting.h"
#include "framework/actions/CCActionInterval.h"
#include "framework/director/CCDirector.h"
#include "framework/input/CCTouch.h"
#include "framework/input/CCTouchDispatcher.h"
#include "framework/sprites/CCSprite.h"
#include "framework/text/CCLabelBMFont.h"
#include "framework/text/CCLabelTTF.h"
#include "framework/text/CCTextFieldTTF.h"
#include "framework/textures/CCTextureCache.h"
#include "menu/MenuItemFontAndSprite.h"
#include "menu/MenuScene.h"
#include "menu/builtin_functions.h"
#include "menu/transitions.h"
#include "os/url_opener.h"

using namespace cocos2d;

// Raised in each constructor and lowered in each destructor, so it counts the MenuLayer objects
// alive.
int g_liveMenuLayerCount = 0;

namespace {

// The banner bobs up and down by this many units, each way in this many seconds.
constexpr float kBannerLift = 50.0f;
constexpr float kBannerHalfPeriod = 1.0f;
// The tag of the banner's bobbing, so a rebuild replaces it instead of adding a second one.
constexpr int kBannerActionTag = 0x0BA77E12;

// The nodes of an array, each retained while the caller walks them (a click may remove them).
std::vector<CCNode*> nodesOf(CCArray* array) {
  std::vector<CCNode*> nodes;
  if (!array) return nodes;
  for (unsigned int i = 0; i < array->count(); ++i)
    if (CCNode* node = dynamic_cast<CCNode*>(array->objectAtIndex(i))) nodes.push_back(node);
  return nodes;
}

void applyColor(CCNode* node, const ccColor3B& color, GLubyte opacity) {
  if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) {
    rgba->setColor(color);
    rgba->setOpacity(opacity);
  }
}

void applyTextAlign(CCLabelTTF* label, const std::string& align) {
  // The first character sets the horizontal alignment ('l' or 'r'), the second the vertical ('b'
  // or 't'); any other or missing character leaves that alignment unchanged, so "rt" gives right
  // and top while "xb" only sets bottom.
  const char h = align.size() > 0 ? align[0] : 0;
  const char v = align.size() > 1 ? align[1] : 0;
  if (h == 'l') label->setHorizontalAlignment(kCCTextAlignmentLeft);
  if (h == 'r') label->setHorizontalAlignment(kCCTextAlignmentRight);
  if (v == 'b') label->setVerticalAlignment(kCCVerticalTextAlignmentBottom);
  if (v == 't') label->setVerticalAlignment(kCCVerticalTextAlignmentTop);
}

}  // namespace

void MenuLayerMenu::registerWithTouchDispatcher() {
  // The menu registers at its own priority and swallows the touches it claims, so a claimed button
  // press goes no further.
  CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, priority, true);
}

MenuLayer* MenuLayer::create(const char* section, IClickCallback* callback) {
  MenuLayer* layer = new MenuLayer(section, callback);
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

MenuLayer::MenuLayer(const char* section, IClickCallback* callback)
    : reader_(section ? section : ""), section_(section ? section : ""), clickCallback_(callback) {
  // The view is reported on construction, before init has run, and a null section is read and
  // reported as the empty name.
  analyticsCustomMetric("view", section_);
  addReloadListener(this);
  ++g_liveMenuLayerCount;
}

MenuLayer::~MenuLayer() {
  removeReloadListener(this);
  --g_liveMenuLayerCount;
}

bool MenuLayer::init() {
  if (!CCLayer::init()) return false;
  setTouchMode(kCCTouchesOneByOne);
  setTouchEnabled(true);
  setKeypadEnabled(true);
  buildMenu();
  return true;
}

const char* MenuLayer::getValue(const char* key, int index, const char* def) const {
  return reader_.getValue(key, index, def);
}

int MenuLayer::getIntValue(const char* key, int index, int def) const { return reader_.getIntValue(key, index, def); }

CCMenu* MenuLayer::getMenu() const { return dynamic_cast<CCMenu*>(getChildByTag(kMenuNodeTag)); }

// ---------------------------------------------------------------- building

void MenuLayer::detachField() {
  if (!attachedField_) return;
  CCTextFieldTTF* field = attachedField_;
  // The field is forgotten before detachWithIME, so a call back into detachField during the detach
  // finds nothing left to detach.
  attachedField_ = nullptr;
  field->detachWithIME();
}

void MenuLayer::attachField(CCTextFieldTTF* field) {
  if (!field) return;
  detachField();
  attachedField_ = field;
  field->attachWithIME();
}

void MenuLayer::removeItemNode(CCNode* node) {
  if (!node) return;
  if (node == attachedField_) detachField();
  removeChild(node, true);
}

// An existing node of the right class is kept and restyled, else it is removed and a new one made
// with isNew set so buildMenu adds it; buttons are always made anew. Null means nothing to show,
// and for an Unknown kind the existing node stays.
CCNode* MenuLayer::makeNode(const MenuItemSpec& item, CCNode* existing, bool& isNew) {
  isNew = false;
  const MenuRunningDefaults& style = item.style;
  switch (item.kind) {
    case MenuNodeKind::Button: {
      // initWithImage reads these shared defaults, so they must be set before the button is
      // created.
      CCMenuItemFont::setFontName(style.font.c_str());
      CCMenuItemFont::setFontSize(static_cast<unsigned int>(style.fontSize));
      removeItemNode(existing);
      CCSprite* normal = item.hasImage ? CCSprite::create(item.imageFile.c_str()) : nullptr;
      MenuItemFontAndSprite* button = MenuItemFontAndSprite::create(normal, this);
      if (!button) return nullptr;
      if (item.hasImage) {
        button->setSelectedImage(CCSprite::create(item.selectedImageFile.c_str()));
        button->setDisabledImage(CCSprite::create(item.disabledImageFile.c_str()));
      }
      button->setImageScale(item.imageScaleX, item.imageScaleY);
      button->setColor(item.labelColor);
      button->setOpacity(item.labelOpacity);
      if (item.imageColorCount > 0) {
        button->setImageColors(item.imageColors);
        button->setImageOpacities(item.imageOpacities);
      }
      // The text goes last because setString ends in layout, which centres the final label over
      // the image.
      button->setString(item.text.c_str());
      isNew = true;
      return button;
    }
    case MenuNodeKind::Input: {
      auto* field = dynamic_cast<CCTextFieldTTF*>(existing);
      if (field) {
        field->setFontName(style.font.c_str());
        field->setFontSize(static_cast<float>(style.fontSize));
      } else {
        removeItemNode(existing);
        field = CCTextFieldTTF::textFieldWithPlaceHolder("", style.font.c_str(), static_cast<float>(style.fontSize));
        if (!field) return nullptr;
        isNew = true;
      }
      field->setDimensions(item.dimensions);
      applyColor(field, item.labelColor, item.labelOpacity);
      // The item's text is only the placeholder; for a reused field, anything typed stays.
      field->setPlaceHolder(item.text.c_str());
      return field;
    }
    case MenuNodeKind::BitmapText: {
      auto* label = dynamic_cast<CCLabelBMFont*>(existing);
      if (label) {
        label->setFntFile(style.font.c_str());
      } else {
        removeItemNode(existing);
        label = CCLabelBMFont::create("", style.font.c_str());
        if (!label) return nullptr;
        isNew = true;
      }
      applyColor(label, item.labelColor, item.labelOpacity);
      label->setString(item.text.c_str());
      return label;
    }
    case MenuNodeKind::Text: {
      auto* label = dynamic_cast<CCLabelTTF*>(existing);
      if (label) {
        label->setFontName(style.font.c_str());
        label->setFontSize(static_cast<float>(style.fontSize));
      } else {
        removeItemNode(existing);
        label = CCLabelTTF::create("", style.font.c_str(), static_cast<float>(style.fontSize));
        if (!label) return nullptr;
        isNew = true;
      }
      label->setDimensions(item.dimensions);
      applyColor(label, item.labelColor, item.labelOpacity);
      applyTextAlign(label, item.textAlign);
      label->setString(item.text.c_str());
      return label;
    }
    case MenuNodeKind::Image: {
      auto* sprite = dynamic_cast<CCSprite*>(existing);
      if (sprite) {
        // A reused sprite without an image file gets a null texture rather than being removed.
        CCTexture2D* texture =
            item.hasImage ? CCTextureCache::sharedTextureCache()->addImage(item.imageFile.c_str()) : nullptr;
        sprite->setTexture(texture);
      } else {
        removeItemNode(existing);
        if (!item.hasImage) return nullptr;
        sprite = CCSprite::create(item.imageFile.c_str());
        if (!sprite) return nullptr;
        isNew = true;
      }
      // Without a readable tint the sprite is shown as it is, like a label without one.
      if (item.imageColorCount > 0)
        applyColor(sprite, item.imageColors[0], item.imageOpacities[0]);
      else
        applyColor(sprite, ccWHITE, 255);
      return sprite;
    }
    case MenuNodeKind::Unknown:
      break;
  }
  return nullptr;
}

void MenuLayer::buildMenu() {
  CCArray* buttons = CCArray::create();
  const MenuSectionSpec spec = readMenuSection(reader_, g_adMode);
  autoClickTimer_ = spec.autoClickDelay;
  // At init the layer is not yet running, so this first call leaves the update off; onEnter
  // schedules it.
  scheduleAutoClick();

  for (const MenuItemSpec& item : spec.items) {
    // Nodes carry their item index as tag, so a rebuild finds the previous node here; buttons live
    // inside the menu, so none is found for them and the old ones go with the old menu below.
    CCNode* existing = getChildByTag(item.index);
    bool isNew = false;
    CCNode* node = makeNode(item, existing, isNew);
    if (!node) continue;
    node->setPosition(static_cast<float>(item.x), static_cast<float>(item.y));
    node->setTag(item.index);
    node->setRotation(item.rotation);
    node->setScaleX(item.scaleX);
    node->setScaleY(item.scaleY);
    node->setAnchorPoint(item.anchor);
    // Reused nodes are already children and keep their old z; only new ones are added with the
    // item's z.
    if (item.kind == MenuNodeKind::Button)
      buttons->addObject(node);
    else if (isNew)
      addChild(node, item.style.z);
    if (item.banner) {
      // Stopping the tagged bob first, with the position already reset above, restarts the banner
      // from its base instead of stacking a second bob.
      node->stopActionByTag(kBannerActionTag);
      CCAction* bob = CCRepeatForever::create(
          CCSequence::createWithTwoActions(CCMoveBy::create(kBannerHalfPeriod, CCPoint(0, kBannerLift)),
                                           CCMoveBy::create(kBannerHalfPeriod, CCPoint(0, -kBannerLift))));
      bob->setTag(kBannerActionTag);
      node->runAction(bob);
    }
  }

  if (CCNode* oldMenu = getChildByTag(kMenuNodeTag)) removeChild(oldMenu, true);
  popup_ = spec.popup;
  // Each popup level takes kPopupStep off the priority number; cocos2d dispatches lower numbers
  // first, so a popup's buttons get touches before those of the menus beneath it.
  MenuLayerMenu* menu = new MenuLayerMenu(kMenuTouchPriority - kPopupStep * popup_);
  if (menu->initWithArray(buttons)) {
    menu->autorelease();
    menu->setPosition(0, 0);
    addChild(menu, 0, kMenuNodeTag);
  } else {
    // initWithArray failed before autorelease, so the menu is deleted outright and the layer is
    // left with no menu.
    delete menu;
  }
  menuPriority_ = kKeypadPriority + kPopupStep * popup_;
  if (spec.hasOpenSample) playSample(spec.openSample.c_str());
}

// ---------------------------------------------------------------- lookups

CCNode* MenuLayer::findNodeByValue(const char* key, const char* text) {
  // Layer children are searched before menu buttons and the first match wins; tags below 1 and the
  // menu itself are skipped. An item without the key reads as "", so it matches only an empty
  // text.
  if (!text) return nullptr;
  std::vector<CCNode*> nodes = nodesOf(getChildren());
  if (CCMenu* menu = getMenu()) {
    const std::vector<CCNode*> items = nodesOf(menu->getChildren());
    nodes.insert(nodes.end(), items.begin(), items.end());
  }
  for (CCNode* node : nodes) {
    if (node->getTag() < 1 || node->getTag() == kMenuNodeTag) continue;
    if (std::string(getValue(key, node->getTag(), "")) == text) return node;
  }
  return nullptr;
}

CCNode* MenuLayer::findNodeById(const char* id) { return findNodeByValue("id", id); }

CCNode* MenuLayer::findNodeByFunction(const char* function) { return findNodeByValue("function", function); }

// ---------------------------------------------------------------- clicks

void MenuLayer::onItemClicked(CCObject* sender) {
  // The click may remove this layer or the item (a popup's "close_menu"); both live until the frame ends.
  retain();
  autorelease();
  if (sender) {
    sender->retain();
    sender->autorelease();
  }
  // A sender that is not a node gives tag 0, so the values of index 0 are looked up.
  CCNode* item = dynamic_cast<CCNode*>(sender);
  const int tag = item ? item->getTag() : 0;

  const std::string sample = getValue("sample", tag, getIniValue("audio", "menu_click", 0, ""));
  playSample(sample.c_str());
  // Clicks without a "track" name would all report under an empty name; they are not reported.
  const std::string track = getValue("track", tag, "");
  if (!track.empty()) analyticsCustomMetric("click", track);

  const std::string function = getValue("function", tag, "");
  const BuiltinCall builtin = classifyBuiltinFunction(function.c_str());
  // Built-ins come first and each returns, so a built-in function never reaches registered
  // functions or the click callback.
  switch (builtin.kind) {
    case BuiltinFunction::Exit:
      CCDirector::sharedDirector()->end();
      return;
    case BuiltinFunction::OpenMenu:
      // The named section becomes the new scene, with a transition chosen by the same name; if the
      // scene cannot be made the click does nothing more.
      if (CCScene* scene = MenuScene::create(builtin.argument.c_str()))
        CCDirector::sharedDirector()->replaceScene(createTransition(builtin.argument.c_str(), scene));
      return;
    case BuiltinFunction::CloseMenu:
      // The retain and autorelease at the top keep this layer alive for the rest of this call.
      removeFromParentAndCleanup(true);
      return;
    case BuiltinFunction::ToggleSound:
      setSoundOn(!isSoundOn());
      if (auto* button = dynamic_cast<MenuItemFontAndSprite*>(sender)) button->setString(soundToggleLabel().c_str());
      return;
    case BuiltinFunction::UrlStore:
    case BuiltinFunction::OpenUrl:
      os::openUrl(builtin.argument);
      return;
    case BuiltinFunction::None:
      break;
  }
  // The callback hears only of functions nothing else handled, an empty function name included.
  if (executeRegisteredMenuFunction(this, function.c_str())) return;
  if (clickCallback_) clickCallback_->onClick(this, sender, function.c_str());
}

void MenuLayer::clickFirstMenuItemWith(const char* key, bool nonZero) {
  CCMenu* menu = getMenu();
  if (!menu) return;
  for (CCNode* node : nodesOf(menu->getChildren())) {
    if (node->getTag() < 1) continue;
    // With nonZero the key must hold a non-zero integer; otherwise it only has to be set for the
    // item. Only the first match in child order is clicked.
    const bool matches =
        nonZero ? getIntValue(key, node->getTag(), 0) != 0 : getValue(key, node->getTag(), nullptr) != nullptr;
    if (matches) {
      onItemClicked(node);
      return;
    }
  }
}

bool MenuLayer::keyBackClicked() {
  clickFirstMenuItemWith("is_back", true);
  return true;
}

bool MenuLayer::keyMenuClicked() {
  // The rebuild replaces this layer's nodes; keep the layer itself alive through it.
  retain();
  reloadAll();
  release();
  return true;
}

void MenuLayer::update(float dt) {
  // The timer counts down only while positive and fires once: a delay of 2 at 60 frames a second
  // crosses zero after about 120 frames, then the update is dropped.
  if (autoClickTimer_ <= 0) return;
  autoClickTimer_ -= dt;
  if (autoClickTimer_ > 0) return;
  unscheduleUpdate();
  clickFirstMenuItemWith("auto_click", false);
}

void MenuLayer::scheduleAutoClick() {
  // Called from buildMenu and onEnter, it schedules the update only for a pending auto-click on a
  // running layer and otherwise makes sure it is off.
  if (autoClickTimer_ > 0 && isRunning()) scheduleUpdate();
  else unscheduleUpdate();
}

// ---------------------------------------------------------------- touches and input fields

void MenuLayer::registerWithTouchDispatcher() {
  // A popup layer swallows the touches it claims and moves kPopupStep ahead per level, like its
  // menu.
  CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
      this, kLayerTouchPriority - kPopupStep * popup_, popup_ != 0);
}

bool MenuLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
  if (touch->getID() == kReloadKeyTouchId) {
    keyMenuClicked();
    return true;
  }
  const CCPoint point = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
  for (CCNode* child : nodesOf(getChildren())) {
    if (child->getTag() < 1 || child->getTag() == kMenuNodeTag) continue;
    // Only items whose "type" is input can take the keyboard, and the first hit in child order
    // wins.
    if (std::string(getValue("type", child->getTag(), "")) != "input") continue;
    auto* field = dynamic_cast<CCTextFieldTTF*>(child);
    if (!field) continue;
    const CCPoint position = child->getPosition();
    const CCPoint anchor = child->getAnchorPoint();
    const CCSize size = child->getContentSize();
    const CCRect area(position.x - anchor.x * size.width, position.y - anchor.y * size.height, size.width, size.height);
    if (!area.containsPoint(point)) continue;
    attachField(field);
    return true;
  }
  // Keys arrive as touches too; only a real touch elsewhere lets go of the input field.
  if (!touch->isKeyTouch()) detachField();
  // Returning true claims the touch, so a popup, which also swallows, keeps touches off the layers
  // beneath; other layers decline.
  return getIntValue("popup", 0, 0) != 0;
}

// The per-frame update is scheduled only while the layer is on the stage: the scheduler keeps what it updates
// alive, so a layer that never reached the stage (its scene failed to set up) would otherwise never be freed and
// would stay counted and listening for reloads. It is scheduled only while the automatic click is pending, too,
// so that a menu nobody touches leaves the frame loop idle.
void MenuLayer::onEnter() {
  CCLayer::onEnter();
  scheduleAutoClick();
}

void MenuLayer::onExit() {
  detachField();
  unscheduleUpdate();
  CCLayer::onExit();
}
