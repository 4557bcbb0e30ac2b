#pragma once
// Enumerations and constants shared across the framework and used by the game.

#include <climits>

namespace cocos2d {

// Node and action tags when none was set.
enum {
    kCCNodeTagInvalid = -1,
    kCCActionTagInvalid = -1,
};

// The stock menu's touch priority; lower numbers are asked first.
enum {
    kCCMenuHandlerPriority = -128,
};

// Scheduler priorities: the action manager runs at the system priority, before every node update.
enum {
    kCCPrioritySystem = INT_MIN,
    kCCPriorityNonSystemMin = INT_MIN + 1,
};

enum ccTouchesMode {
    kCCTouchesAllAtOnce,
    kCCTouchesOneByOne,
};

// Keypad message kinds: the framework's two plus the volume keys.
enum ccKeypadMSGType {
    kTypeBackClicked = 1,
    kTypeMenuClicked = 2,
    kTypeVolumeUpClicked = 3,
    kTypeVolumeDownClicked = 4,
};

enum ccLanguageType {
    kLanguageEnglish = 0,
    kLanguageChinese,
    kLanguageFrench,
    kLanguageItalian,
    kLanguageGerman,
    kLanguageSpanish,
    kLanguageRussian,
    kLanguageKorean,
    kLanguageJapanese,
    kLanguageHungarian,
    kLanguagePortuguese,
    kLanguageArabic,
    // Any language the game has no texts for.
    kLanguageOther,
};

enum TargetPlatform {
    kTargetWindows,
    kTargetLinux,
    kTargetMacOS,
    kTargetAndroid,
    kTargetIphone,
    kTargetIpad,
    kTargetBlackBerry,
};

}  // namespace cocos2d
