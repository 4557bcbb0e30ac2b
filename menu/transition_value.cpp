#include "menu/transition_value.h"

#include <cmath>
#include <cstring>

#include "app/ini_store.h"
#include "framework/base/CCNumberParse.h"

namespace {
// Longer values are cut to this many characters.
constexpr size_t kMaxValueLength = 103;
}  // namespace

TransitionValue parseTransitionValue(const char* value) {
  TransitionValue result;
  const std::string text(value ? value : "", value ? strnlen(value, kMaxValueLength) : 0);
  const size_t comma = text.find(',');
  if (comma == std::string::npos) {
    result.name = text;
    return result;
  }
  result.name = text.substr(0, comma);
  const double duration = cocos2d::ccAtof(text.c_str() + comma + 1);
  // A duration that never elapses would keep the scene change (and all input) waiting for ever.
  result.duration = std::isfinite(duration) && duration > 0 ? static_cast<float>(duration) : 0.0f;
  if (!std::isfinite(result.duration)) result.duration = 0.0f;
  const size_t searchFrom = comma + 2;
  if (searchFrom >= text.size()) return result;
  const size_t paramComma = text.find(',', searchFrom);
  if (paramComma == std::string::npos) return result;
  result.hasParam = true;
  result.paramText = text.substr(paramComma + 1);
  result.param = parseIniInt(result.paramText.c_str());
  return result;
}

int transitionOrientation(int param) { return param < 1 ? 0 : 1; }
