#pragma once

namespace cocos2d {
class CCSprite;
}

// Bonus bricks and point bonuses appear growing in from scale 8 while they fade in (0.2 s).
void appear(cocos2d::CCSprite* sprite);
