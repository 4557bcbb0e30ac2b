#pragma once
// Reading one game.ini menu section into plain descriptions of its items: templates, running defaults, escapes,
// the item kinds and everything a builder needs to make the nodes. No framework node is made here.
#include <string>
#include <vector>

#include "framework/base/CCGeometry.h"
#include "framework/base/ccTypes.h"

// The lookups of a menu section with its templates: the section named by the "t" key of an index overrides the
// section's own keys of that index with its index-0 keys.
class MenuSectionReader {
 public:
  explicit MenuSectionReader(std::string section) : section_(std::move(section)) {}

  const std::string& section() const { return section_; }

  // The template's value when the index has a "t" whose section holds the key, else the section's own value,
  // else def. The text stays valid until game.ini is reloaded.
  const char* getValue(const char* key, int index, const char* def) const;
  // getValue read as an integer (sign and decimal digits, 0 when none); def when absent.
  int getIntValue(const char* key, int index, int def) const;

 private:
  std::string section_;
};

enum class MenuNodeKind { Button, Input, BitmapText, Text, Image, Unknown };

// The five running defaults: each item starts from the values the previous item ended with.
struct MenuRunningDefaults {
  std::string font = "Arial";
  int fontSize = 10;
  std::string align = "cc";
  int z = 0;
  std::string tint = "fff";
  std::string imageTint = "fff";
};

// One item of a section, as the builder needs it.
struct MenuItemSpec {
  int index = 0;               // the item number, 1 or more; the node's tag
  std::string id;              // "" when none
  bool banner = false;         // id begins with "banner_click" (only built in ad mode)
  MenuNodeKind kind = MenuNodeKind::Unknown;
  int x = 0;
  int y = 0;
  MenuRunningDefaults style;   // font, size, align, z and tints in force for this item
  std::string text;            // escapes resolved, label overrides applied
  bool hasFunction = false;
  std::string function;
  bool hasImage = false;
  std::string image;           // the "image" value as written (for a button with its scale part)
  cocos2d::CCSize dimensions;  // from "textsize"; 0 = as large as the text
  std::string textAlign;       // "" when none
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  cocos2d::CCPoint anchor{0.5f, 0.5f};
  cocos2d::ccColor3B labelColor = cocos2d::ccWHITE;
  GLubyte labelOpacity = 255;

  // Buttons: the image file without its scale, the scale, the pressed and disabled files, the image tints.
  std::string imageFile;
  float imageScaleX = 1.0f;
  float imageScaleY = 1.0f;
  std::string selectedImageFile;
  std::string disabledImageFile;
  int imageColorCount = 0;     // 0: the images keep their own colours
  cocos2d::ccColor3B imageColors[3] = {cocos2d::ccWHITE, cocos2d::ccWHITE, cocos2d::ccWHITE};
  GLubyte imageOpacities[3] = {255, 255, 255};
};

struct MenuSectionSpec {
  int popup = 0;
  bool hasOpenSample = false;
  std::string openSample;
  float autoClickDelay = 0.0f;  // seconds until the automatic click; 0 when none
  std::vector<MenuItemSpec> items;
};

// Reads the section: items 1, 2, ... while "pos" exists. Banner items are left out unless adMode is on.
MenuSectionSpec readMenuSection(const MenuSectionReader& reader, bool adMode);

// Resolves the escapes of a menu text: backslash + 'n' is a line break, backslash + any other character is that
// character, a backslash at the very end is dropped.
std::string unescapeMenuText(const char* text);

// The anchor point of a two-character "align" value: l/r then b/t, anything else centres.
cocos2d::CCPoint anchorFromAlign(const std::string& align);

// The label text of the sound toggle for the current setting: [localization] "sound_on" or "sound_off".
std::string soundToggleLabel();

// The function of the sound toggle, whose label the menu sets itself.
constexpr const char* kToggleSoundFunction = "toggle_sound";
// Ids beginning with this designate the advertisement banner.
constexpr const char* kBannerIdPrefix = "banner_click";
