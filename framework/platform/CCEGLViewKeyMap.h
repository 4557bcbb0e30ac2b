#pragma once
// SDL key codes to the Windows virtual-key codes the game uses as its key vocabulary.

#include <SDL_keycode.h>

namespace cocos2d {

// The virtual-key code, or 0 for a key that has none here.
int virtualKeyFromSdl(SDL_Keycode key);

// Virtual-key codes the window routing treats specially.
enum VirtualKey : int {
    kVK_BACK = 8,
    kVK_RETURN = 13,
    kVK_ESCAPE = 27,
    kVK_F1 = 112,
    kVK_F2 = 113,
    kVK_F3 = 114,
    kVK_F4 = 115,
    kVK_F9 = 120,
};

}  // namespace cocos2d
