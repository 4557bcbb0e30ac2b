/*
 * Pairs a short name with a factory that builds one scene transition from a duration and the
 * incoming scene, in 28 entries. The list is built once and shared; the transition tests walk it
 * in order, so its order is the order of their rounds and the name is what each round's trace
 * shows. Where a transition also takes an orientation or a colour, the factory fixes one, so
 * callers pass only two arguments.
 */
#pragma once
// Every transition the game can name, with a constructor taking (duration, incoming scene).

#include <functional>
#include <string>
#include <vector>

#include "framework/transitions/CCTransition.h"

namespace transition_table {

struct Entry {
    std::string name;
    // Returns the new transition as a plain scene pointer so it can go straight to replaceScene or
    // pushScene; the scene argument becomes the incoming scene.
    std::function<cocos2d::CCScene*(float, cocos2d::CCScene*)> make;
};

inline const std::vector<Entry>& all()
{
    using namespace cocos2d;
    // A function-local static is built on the first call only, and its initialisation is
    // thread-safe under C++11; later calls get the same vector by reference.
    static const std::vector<Entry> entries = {
        {"roto_zoom", [](float d, CCScene* s) { return CCTransitionRotoZoom::create(d, s); }},
        {"jump_zoom", [](float d, CCScene* s) { return CCTransitionJumpZoom::create(d, s); }},
        {"move_in_l", [](float d, CCScene* s) { return CCTransitionMoveInL::create(d, s); }},
        {"move_in_r", [](float d, CCScene* s) { return CCTransitionMoveInR::create(d, s); }},
        {"move_in_t", [](float d, CCScene* s) { return CCTransitionMoveInT::create(d, s); }},
        {"move_in_b", [](float d, CCScene* s) { return CCTransitionMoveInB::create(d, s); }},
        {"slide_in_l", [](float d, CCScene* s) { return CCTransitionSlideInL::create(d, s); }},
        {"slide_in_r", [](float d, CCScene* s) { return CCTransitionSlideInR::create(d, s); }},
        {"slide_in_t", [](float d, CCScene* s) { return CCTransitionSlideInT::create(d, s); }},
        {"slide_in_b", [](float d, CCScene* s) { return CCTransitionSlideInB::create(d, s); }},
        {"shrink_grow", [](float d, CCScene* s) { return CCTransitionShrinkGrow::create(d, s); }},
        {"flip_x 0", [](float d, CCScene* s) { return CCTransitionFlipX::create(d, s, kOrientationLeftOver); }},
        {"flip_x 1", [](float d, CCScene* s) { return CCTransitionFlipX::create(d, s, kOrientationRightOver); }},
        {"flip_y 0", [](float d, CCScene* s) { return CCTransitionFlipY::create(d, s, kOrientationUpOver); }},
        {"flip_y 1", [](float d, CCScene* s) { return CCTransitionFlipY::create(d, s, kOrientationDownOver); }},
        {"flip_angle", [](float d, CCScene* s) { return CCTransitionFlipAngular::create(d, s, kOrientationRightOver); }},
        {"zoomflip_x", [](float d, CCScene* s) { return CCTransitionZoomFlipX::create(d, s, kOrientationLeftOver); }},
        {"zoomflip_y", [](float d, CCScene* s) { return CCTransitionZoomFlipY::create(d, s, kOrientationDownOver); }},
        {"zoomflip_angle",
         [](float d, CCScene* s) { return CCTransitionZoomFlipAngular::create(d, s, kOrientationLeftOver); }},
        {"fade", [](float d, CCScene* s) { return CCTransitionFade::create(d, s, ccc3(255, 255, 255)); }},
        {"cross_fade", [](float d, CCScene* s) { return CCTransitionCrossFade::create(d, s); }},
        {"turn_off_tiles", [](float d, CCScene* s) { return CCTransitionTurnOffTiles::create(d, s); }},
        {"split_cols", [](float d, CCScene* s) { return CCTransitionSplitCols::create(d, s); }},
        {"split_rows", [](float d, CCScene* s) { return CCTransitionSplitRows::create(d, s); }},
        {"fade_tr", [](float d, CCScene* s) { return CCTransitionFadeTR::create(d, s); }},
        {"fade_bl", [](float d, CCScene* s) { return CCTransitionFadeBL::create(d, s); }},
        {"fade_up", [](float d, CCScene* s) { return CCTransitionFadeUp::create(d, s); }},
        {"fade_down", [](float d, CCScene* s) { return CCTransitionFadeDown::create(d, s); }},
    };
    return entries;
}

}  // namespace transition_table
