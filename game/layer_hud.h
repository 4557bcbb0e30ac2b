#pragma once
// What the game layers look up in their heads-up display. Texts of its labels and buttons are set and read
// with setNodeText / nodeText (menu/highscore_labels.h).

class MenuLayer;
namespace cocos2d {
class CCNode;
}

// The HUD node of that id; null without a HUD or without such a node.
cocos2d::CCNode* hudNode(MenuLayer* hud, const char* id);

// Shows the best score of the named highscore table in the HUD's "topscore" node; an empty table, a missing
// node or a missing HUD leave everything as it is.
void showTopScore(MenuLayer* hud, const char* table);

// The popup a game layer has open: its newest menu-layer child; null when none is open.
MenuLayer* openPopupOf(const cocos2d::CCNode* gameLayer);
