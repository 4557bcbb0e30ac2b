#include "menu/transitions.h"

#include <cstring>

#include "app/ini_store.h"
#include "framework/nodes/CCScene.h"
#include "menu/transition_value.h"

using namespace cocos2d;

namespace {

struct NamedKind {
  const char* name;
  TransitionKind kind;
};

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

CCScene* makeTransition(TransitionKind, const TransitionValue&, CCScene*) { return nullptr; }

}  // namespace

TransitionKind transitionKindFromName(const char* name) {
  if (!name) return TransitionKind::None;
  for (const NamedKind& entry : kTransitionNames)
    if (std::strcmp(entry.name, name) == 0) return entry.kind;
  return TransitionKind::None;
}

CCScene* createTransition(const char* section, CCScene* scene) {
  if (!scene) return nullptr;
  const TransitionValue value = parseTransitionValue(getIniValue(section, "transition", 0, ""));
  const TransitionKind kind = transitionKindFromName(value.name.c_str());
  if (kind == TransitionKind::None) return scene;
  CCScene* transition = makeTransition(kind, value, scene);
  return transition ? transition : scene;
}
