/*
 * Turns one game.ini menu section into MenuSectionSpec values without building any node.
 * MenuSectionReader::getValue is the single lookup, and it lets an index's "t" template section
 * win over the section's own keys. readMenuSection seeds the running defaults from index 0. It
 * then walks items 1, 2, ... until "pos" is missing, carrying font, size, align, z and tints from
 * item to item. Small helpers split comma values, resolve text escapes and map align letters to
 * anchors, and each item's kind, colours and image files follow from the keys it sets.
 */
#include "menu/menu_section.h"

#include <cstring>

#include "app/ini_store.h"
#include "app/menu_function.h"
#include "app/sound_setting.h"
#include "framework/base/CCNumberParse.h"
#include "menu/colors.h"

namespace {

// A button's "image" value is worked on in a copy of this many characters.
constexpr size_t kImageValueLength = 199;

// A null value (key absent) becomes def, so absent keys end up as strings such as "" rather than
// null.
std::string valueOr(const char* value, const char* def) { return value ? value : def; }

// Exact, case-sensitive match; any other type text, including an empty one, gives Unknown.
MenuNodeKind kindFromType(const std::string& type) {
  if (type == "button") return MenuNodeKind::Button;
  if (type == "input") return MenuNodeKind::Input;
  if (type == "bitmaptext") return MenuNodeKind::BitmapText;
  if (type == "text") return MenuNodeKind::Text;
  if (type == "image") return MenuNodeKind::Image;
  return MenuNodeKind::Unknown;
}

// "a,b": a for x; b for y when there is a comma, else a for both.
void readPair(const char* text, float& first, float& second) {
  first = static_cast<float>(cocos2d::ccAtof(text));
  const char* comma = std::strchr(text, ',');
  second = comma ? static_cast<float>(cocos2d::ccAtof(comma + 1)) : first;
}

// "file,sx,sy": the file name, then the scale of both axes, then the y scale.
void splitButtonImage(const std::string& value, MenuItemSpec& item) {
  // Only the first 199 characters count. Example: "btn.png,0.5,2" gives imageFile "btn.png",
  // imageScaleX 0.5 and imageScaleY 2; "btn.png" alone keeps the whole copy as the file and leaves
  // both scales as they were.
  const std::string copy = value.substr(0, kImageValueLength);
  const size_t comma = copy.find(',');
  item.imageFile = copy.substr(0, comma);
  if (comma == std::string::npos) return;
  const char* rest = copy.c_str() + comma + 1;
  item.imageScaleX = item.imageScaleY = static_cast<float>(cocos2d::ccAtof(rest));
  if (const char* second = std::strchr(rest, ',')) item.imageScaleY = static_cast<float>(cocos2d::ccAtof(second + 1));
}

// Reads the running value of key for the item, keeping the previous one as its default.
void updateRunning(const MenuSectionReader& reader, const char* key, int index, std::string& running) {
  // A new string is built from the result before assigning, since the result may be the running
  // string's own buffer passed as the default.
  running = std::string(reader.getValue(key, index, running.c_str()));
}

}  // namespace

// A template's index-0 value beats the section's own value at this index. For example, item 3 with
// "t" naming a style section reads "font" from that section before its own. The "t" lookup also
// runs for index 0, so section-wide values can come from a template.
const char* MenuSectionReader::getValue(const char* key, int index, const char* def) const {
  if (const char* templateSection = getIniValue(section_.c_str(), "t", index, nullptr)) {
    if (const char* value = getIniValue(templateSection, key, 0, nullptr)) return value;
  }
  return getIniValue(section_.c_str(), key, index, def);
}

int MenuSectionReader::getIntValue(const char* key, int index, int def) const {
  const char* value = getValue(key, index, nullptr);
  return value ? parseIniInt(value) : def;
}

// A null text gives an empty string. The loop walks bytes, so a backslash before the first byte of
// a multi-byte character keeps that byte unchanged.
std::string unescapeMenuText(const char* text) {
  std::string result;
  if (!text) return result;
  for (const char* p = text; *p; ++p) {
    if (*p != '\\') {
      result += *p;
      continue;
    }
    // A lone trailing backslash stops the loop, so it is dropped instead of being read past the
    // terminator.
    if (!p[1]) break;
    ++p;
    result += *p == 'n' ? '\n' : *p;
  }
  return result;
}

cocos2d::CCPoint anchorFromAlign(const std::string& align) {
  // A missing letter counts as 0 and centres that axis: "l" gives (0, 0.5), "" gives (0.5, 0.5),
  // "rt" gives (1, 1).
  const char h = align.size() > 0 ? align[0] : 0;
  const char v = align.size() > 1 ? align[1] : 0;
  return cocos2d::CCPoint(h == 'l' ? 0.0f : h == 'r' ? 1.0f : 0.5f, v == 'b' ? 0.0f : v == 't' ? 1.0f : 0.5f);
}

std::string soundToggleLabel() {
  return getIniValue("localization", isSoundOn() ? "sound_on" : "sound_off", 0, "");
}

MenuSectionSpec readMenuSection(const MenuSectionReader& reader, bool adMode) {
  MenuSectionSpec spec;
  MenuRunningDefaults running;
  // Index 0 holds the section-wide values, which seed the running defaults that item 1 starts
  // from.
  running.font = reader.getValue("font", 0, "Arial");
  running.fontSize = reader.getIntValue("fontsize", 0, 10);
  running.align = reader.getValue("align", 0, "cc");
  running.z = reader.getIntValue("z", 0, 0);
  running.tint = reader.getValue("tint", 0, "fff");
  running.imageTint = reader.getValue("imagetint", 0, "fff");
  spec.popup = reader.getIntValue("popup", 0, 0);
  if (const char* sample = reader.getValue("open_sample", 0, nullptr)) {
    spec.hasOpenSample = true;
    spec.openSample = sample;
  }

  // Items are numbered without gaps: the first index with no "pos" ends the section.
  for (int i = 1;; ++i) {
    const char* pos = reader.getValue("pos", i, nullptr);
    if (!pos) break;
    MenuItemSpec item;
    item.index = i;
    item.id = valueOr(reader.getValue("id", i, nullptr), "");
    // A banner is skipped before the running defaults are updated, so when ads are off its font,
    // align and tints do not reach later items.
    item.banner = item.id.compare(0, std::strlen(kBannerIdPrefix), kBannerIdPrefix) == 0;
    if (item.banner && !adMode) continue;

    // "120,40" gives x 120 and y 40; without a comma, y is 0.
    item.x = parseIniInt(pos);
    const char* comma = std::strchr(pos, ',');
    item.y = comma ? parseIniInt(comma + 1) : 0;

    updateRunning(reader, "font", i, running.font);
    running.fontSize = reader.getIntValue("fontsize", i, running.fontSize);
    updateRunning(reader, "align", i, running.align);
    running.z = reader.getIntValue("z", i, running.z);
    updateRunning(reader, "tint", i, running.tint);
    updateRunning(reader, "imagetint", i, running.imageTint);
    // This is copied after the updates, so the item gets its own values plus whatever earlier
    // items left in force.
    item.style = running;

    const char* type = reader.getValue("type", i, nullptr);
    const char* function = reader.getValue("function", i, nullptr);
    const char* image = reader.getValue("image", i, nullptr);
    const char* textSize = reader.getValue("textsize", i, nullptr);
    item.hasFunction = function != nullptr;
    item.function = valueOr(function, "");
    item.hasImage = image != nullptr;
    item.image = valueOr(image, "");

    item.text = unescapeMenuText(reader.getValue("text", i, ""));
    // The function's own label replaces the written text; the sound toggle below overrides both.
    if (function) {
      IMenuFunction* action = findMenuFunction(function);
      if (const char* label = action ? action->getLabel(function) : nullptr) item.text = label;
    }
    // A textsize of "200" sets only the width; the height keeps its default.
    if (textSize) {
      item.dimensions.width = static_cast<float>(parseIniInt(textSize));
      if (const char* sizeComma = std::strchr(textSize, ','))
        item.dimensions.height = static_cast<float>(parseIniInt(sizeComma + 1));
    }
    if (item.function == kToggleSoundFunction) item.text = soundToggleLabel();
    // Each item with auto_click overwrites the delay, so the last such item wins.
    if (const char* autoClick = reader.getValue("auto_click", i, nullptr))
      spec.autoClickDelay = static_cast<float>(cocos2d::ccAtof(autoClick));

    if (type)
      item.kind = kindFromType(type);
    else if (function)
      item.kind = MenuNodeKind::Button;
    else if (image)
      item.kind = MenuNodeKind::Image;
    else if (running.font.find(".fnt") != std::string::npos)
      item.kind = MenuNodeKind::BitmapText;
    else
      item.kind = MenuNodeKind::Text;

    GLubyte alpha = 255;
    cocos2d::ccColor3B colour = cocos2d::ccWHITE;
    // The tint applies only when exactly one colour is read; otherwise the label stays white and
    // opaque.
    if (parseColors(running.tint.c_str(), &colour, &alpha, 1) == 1) {
      item.labelColor = colour;
      item.labelOpacity = alpha;
    }

    item.textAlign = valueOr(reader.getValue("textalign", i, nullptr), "");
    item.rotation = static_cast<float>(cocos2d::ccAtof(reader.getValue("rotation", i, "0")));
    readPair(reader.getValue("scale", i, "1"), item.scaleX, item.scaleY);
    item.anchor = anchorFromAlign(running.align);

    item.imageColorCount = parseColors(running.imageTint.c_str(), item.imageColors, item.imageOpacities, 3);
    // Fills unused slots from the last colour read: one colour gives three equal ones, two repeat
    // the second. With 0 or 3 colours the loop does nothing.
    for (int k = item.imageColorCount; k > 0 && k < 3; ++k) {
      item.imageColors[k] = item.imageColors[k - 1];
      item.imageOpacities[k] = item.imageOpacities[k - 1];
    }
    // Only a button splits its image value into file and scale, and its selected and disabled
    // files fall back to that file. Any other kind keeps the whole value, which is "" when there
    // is none.
    if (item.kind == MenuNodeKind::Button && image) {
      splitButtonImage(image, item);
      item.selectedImageFile = valueOr(reader.getValue("image_selected", i, nullptr), item.imageFile.c_str());
      item.disabledImageFile = valueOr(reader.getValue("image_disabled", i, nullptr), item.imageFile.c_str());
    } else {
      item.imageFile = item.image;
    }
    spec.items.push_back(std::move(item));
  }
  return spec;
}
