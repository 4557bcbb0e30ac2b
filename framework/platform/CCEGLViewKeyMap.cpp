/*
 * Translates an SDL keycode into the kVK_ style virtual-key code the key handlers use, or 0 for
 * keys it does not map.
 */
#include "framework/platform/CCEGLViewKeyMap.h"

namespace cocos2d {

int virtualKeyFromSdl(SDL_Keycode key) {
    // Lower-case SDL letter codes become upper-case ASCII, so SDLK_c gives 'A' + 2 = 'C' with or
    // without Shift.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return kVK_F1 + (key - SDLK_F1);
    // Keypad 0 lies outside SDL's consecutive keypad 1-to-9 range, so it has its own case below;
    // SDLK_KP_3 gives 0x61 + 2 = 0x63.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 0x61 + (key - SDLK_KP_1);  // VK_NUMPAD1..9
    switch (key) {
    case SDLK_BACKSPACE: return kVK_BACK;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    // Keypad Enter shares Return's code, so both reach the text field as a newline.
    case SDLK_KP_ENTER: return kVK_RETURN;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return kVK_ESCAPE;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    case SDLK_LSHIFT: return 0xA0;
    case SDLK_RSHIFT: return 0xA1;
    case SDLK_LCTRL: return 0xA2;
    case SDLK_RCTRL: return 0xA3;
    case SDLK_LALT: return 0xA4;
    case SDLK_RALT: return 0xA5;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    // A 0 result makes onKeyDown send no key touch.
    default: return 0;
    }
}

}  // namespace cocos2d
