#pragma once
// Scene changes wrapped in the transition that a menu section names in its "transition" key.
namespace cocos2d {
class CCScene;
}

// The transition names of game.ini, in the order they are matched.
enum class TransitionKind {
  None,
  RotoZoom, JumpZoom,
  MoveInL, MoveInR, MoveInT, MoveInB,
  SlideInL, SlideInR, SlideInT, SlideInB,
  ShrinkGrow,
  FlipX, FlipY, FlipAngular, ZoomFlipX, ZoomFlipY, ZoomFlipAngular,
  Fade, CrossFade, TurnOffTiles, SplitCols, SplitRows, FadeTR, FadeBL, FadeUp, FadeDown,
};

// The kind of an exactly matching name; None for any other text.
TransitionKind transitionKindFromName(const char* name);

// scene wrapped in the transition of section's "transition" value, or scene itself when the value names none
// (or the transition cannot be made): the change then happens at once.
cocos2d::CCScene* createTransition(const char* section, cocos2d::CCScene* scene);
