/*
 * Chooses and builds the scene transition that a menu section asks for. createTransition reads the
 * section's "transition" value, and parseTransitionValue splits it into name, duration and
 * parameter. transitionKindFromName looks the name up in kTransitionNames, and makeTransition
 * creates the matching framework transition around the scene. When no kind matches or nothing is
 * built, the caller gets the scene itself and the change happens at once.
 */
#include "menu/transitions.h"

#include <cstring>

#include "app/ini_store.h"
#include "framework/transitions/CCTransition.h"
#include "menu/colors.h"
#include "menu/transition_value.h"

using namespace cocos2d;

namespace {

// Pairs a game.ini name with its kind; the table below is searched in its written order.
struct NamedKind {
  const char* name;
  TransitionKind kind;
};

// Names are matched exactly and case-sensitively, so "Fade" or "fade " gives None. Each kind
// except None appears once, 26 in all.
constexpr NamedKind kTransitionNames[] = {
    {"roto_zoom", TransitionKind::RotoZoom},       {"jump_zoom", TransitionKind::JumpZoom},
    {"move_in_l", TransitionKind::MoveInL},        {"move_in_r", TransitionKind::MoveInR},
    {"move_in_t", TransitionKind::MoveInT},        {"move_in_b", TransitionKind::MoveInB},
    {"slide_in_l", TransitionKind::SlideInL},      {"slide_in_r", TransitionKind::SlideInR},
    {"slide_in_t", TransitionKind::SlideInT},      {"slide_in_b", TransitionKind::SlideInB},
    {"shrink_grow", TransitionKind::ShrinkGrow},   {"flip_x", TransitionKind::FlipX},
    {"flip_y", TransitionKind::FlipY},             {"flip_angle", TransitionKind::FlipAngular},
    {"zoomflip_x", TransitionKind::ZoomFlipX},     {"zoomflip_y", TransitionKind::ZoomFlipY},
    {"zoomflip_angle", TransitionKind::ZoomFlipAngular}, {"fade", TransitionKind::Fade},
    {"cross_fade", TransitionKind::CrossFade},     {"turn_off_tiles", TransitionKind::TurnOffTiles},
    {"split_cols", TransitionKind::SplitCols},     {"split_rows", TransitionKind::SplitRows},
    {"fade_tr", TransitionKind::FadeTR},           {"fade_bl", TransitionKind::FadeBL},
    {"fade_up", TransitionKind::FadeUp},           {"fade_down", TransitionKind::FadeDown},
};

// The fade's colour: the parameter read as one colour (its alpha ignored), black without one or when it
// cannot be read.
ccColor3B fadeColor(const TransitionValue& value) {
  ccColor3B colour = ccBLACK;
  GLubyte alpha = 255;
  // ccBLACK is also handed to parseColors as its fallback. The alpha only receives what is read
  // and is then dropped.
  if (value.hasParam) parseColors(value.paramText.c_str(), &colour, &alpha, 1, ccBLACK);
  return colour;
}

CCScene* makeTransition(TransitionKind kind, const TransitionValue& value, CCScene* scene) {
  const float t = value.duration;
  // transitionOrientation folds any parameter to 0 or 1 before the cast: param 5 gives 1, while -3
  // or a missing parameter gives 0. Only the flip cases use it.
  const tOrientation orientation = static_cast<tOrientation>(transitionOrientation(value.param));
  switch (kind) {
    case TransitionKind::RotoZoom: return CCTransitionRotoZoom::create(t, scene);
    case TransitionKind::JumpZoom: return CCTransitionJumpZoom::create(t, scene);
    case TransitionKind::MoveInL: return CCTransitionMoveInL::create(t, scene);
    case TransitionKind::MoveInR: return CCTransitionMoveInR::create(t, scene);
    case TransitionKind::MoveInT: return CCTransitionMoveInT::create(t, scene);
    case TransitionKind::MoveInB: return CCTransitionMoveInB::create(t, scene);
    case TransitionKind::SlideInL: return CCTransitionSlideInL::create(t, scene);
    case TransitionKind::SlideInR: return CCTransitionSlideInR::create(t, scene);
    case TransitionKind::SlideInT: return CCTransitionSlideInT::create(t, scene);
    case TransitionKind::SlideInB: return CCTransitionSlideInB::create(t, scene);
    case TransitionKind::ShrinkGrow: return CCTransitionShrinkGrow::create(t, scene);
    case TransitionKind::FlipX: return CCTransitionFlipX::create(t, scene, orientation);
    case TransitionKind::FlipY: return CCTransitionFlipY::create(t, scene, orientation);
    case TransitionKind::FlipAngular: return CCTransitionFlipAngular::create(t, scene, orientation);
    case TransitionKind::ZoomFlipX: return CCTransitionZoomFlipX::create(t, scene, orientation);
    case TransitionKind::ZoomFlipY: return CCTransitionZoomFlipY::create(t, scene, orientation);
    case TransitionKind::ZoomFlipAngular: return CCTransitionZoomFlipAngular::create(t, scene, orientation);
    // Fade alone reads the parameter as a colour; for example, "fade,0.5,f00" gives paramText
    // "f00".
    case TransitionKind::Fade: return CCTransitionFade::create(t, scene, fadeColor(value));
    case TransitionKind::CrossFade: return CCTransitionCrossFade::create(t, scene);
    case TransitionKind::TurnOffTiles: return CCTransitionTurnOffTiles::create(t, scene);
    case TransitionKind::SplitCols: return CCTransitionSplitCols::create(t, scene);
    case TransitionKind::SplitRows: return CCTransitionSplitRows::create(t, scene);
    case TransitionKind::FadeTR: return CCTransitionFadeTR::create(t, scene);
    case TransitionKind::FadeBL: return CCTransitionFadeBL::create(t, scene);
    case TransitionKind::FadeUp: return CCTransitionFadeUp::create(t, scene);
    case TransitionKind::FadeDown: return CCTransitionFadeDown::create(t, scene);
    // createTransition never passes None; the null returned here is treated like any other null
    // result and falls back to the plain scene.
    case TransitionKind::None: break;
  }
  return nullptr;
}

}  // namespace

TransitionKind transitionKindFromName(const char* name) {
  // A null name gives None without reaching strcmp.
  if (!name) return TransitionKind::None;
  // Linear scan over the table; the first exact match decides.
  for (const NamedKind& entry : kTransitionNames)
    if (std::strcmp(entry.name, name) == 0) return entry.kind;
  return TransitionKind::None;
}

CCScene* createTransition(const char* section, CCScene* scene) {
  // Without a scene there is nothing to wrap or fall back to, so null is returned.
  if (!scene) return nullptr;
  // A missing key reads as "", whose empty name is None, so such sections change scene at once.
  // Example: "flip_x,0.8,1" gives FlipX lasting 0.8 seconds with orientation 1.
  const TransitionValue value = parseTransitionValue(getIniValue(section, "transition", 0, ""));
  const TransitionKind kind = transitionKindFromName(value.name.c_str());
  if (kind == TransitionKind::None) return scene;
  CCScene* transition = makeTransition(kind, value, scene);
  // A null from makeTransition falls back to the bare scene.
  return transition ? transition : scene;
}
