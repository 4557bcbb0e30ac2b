/*
 * Reads and writes the text of menu nodes. It checks at run time whether each node is a
 * font-and-sprite item, a label or a labelled item.
 */
#include "menu/highscore_labels.h"

#include "framework/menus/CCMenuItem.h"
#include "framework/nodes/CCNode.h"
#include "framework/nodes/CCProtocols.h"
#include "menu/MenuItemFontAndSprite.h"

using namespace cocos2d;

void setNodeText(CCNode* node, const char* text) {
  if (!node || !text) return;
  if (auto* item = dynamic_cast<MenuItemFontAndSprite*>(node))
    item->setString(text);
  else if (auto* label = dynamic_cast<CCLabelProtocol*>(node))
    label->setString(text);
}

const char* nodeText(CCNode* node) {
  // A labelled item's text is its label's text, so the lookup moves to the label first.
  if (auto* item = dynamic_cast<CCMenuItemLabel*>(node)) node = item->getLabel();
  if (auto* label = dynamic_cast<CCLabelProtocol*>(node)) {
    const char* text = label->getString();
    return text ? text : "";
  }
  return "";
}
