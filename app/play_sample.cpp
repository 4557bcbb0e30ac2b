/*
 * Parses "priority,name" sample values and plays each name as a WAV effect at most once per frame.
 * A per-frame set of names, emptied by clearSamplesThisFrame, decides whether a name already
 * played.
 */
#include "app/play_sample.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "app/SimpleAudioEngine.h"
#include "app/sound_setting.h"

std::set<std::string> g_samplesThisFrame;

SampleSpec parseSampleSpec(const char* spec) {
  SampleSpec result;
  if (spec == nullptr) return result;
  const char* comma = std::strchr(spec, ',');
  if (comma == nullptr) {
    result.name = spec;
    return result;
  }
  // strtol stops at the first non-digit and saturates at the long range, so huge values cannot overflow.
  const long value = std::strtol(spec, nullptr, 10);
  // Example: " 7,boom" gives priority 7 and name "boom", while "x,boom" gives priority 0 because
  // no digits lead.
  result.priority = static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
  result.name = comma + 1;
  return result;
}

void playSample(const char* spec) {
  SampleSpec sample = parseSampleSpec(spec);
  if (!isSoundOn() || sample.name.empty()) return;
  // The insert fails for a name already in the set, so a second request in the same frame plays
  // nothing.
  if (!g_samplesThisFrame.insert(sample.name).second) return;
  CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect((sample.name + ".wav").c_str(), sample.priority,
                                                               false);
}

void clearSamplesThisFrame() { g_samplesThisFrame.clear(); }
