#pragma once
// Text of a menu node that the highscore scenes and menu functions relabel.

namespace cocos2d {
class CCNode;
}

// Sets the text of a label, a text field or a labelled menu item; other nodes, a null node and a null text
// are left alone.
void setNodeText(cocos2d::CCNode* node, const char* text);

// The text of such a node (of a labelled item: of its label); empty for any other node.
const char* nodeText(cocos2d::CCNode* node);
