#pragma once
// The game's sample values ("5,sound_cc_bomb": a priority, a comma and a sound name, or just the name) turned into
// effect plays: at most once per name and frame, and only while sound is on.
#include <set>
#include <string>

// Names (without ".wav") started in the current frame.
extern std::set<std::string> g_samplesThisFrame;

struct SampleSpec {
  int priority = 0;
  std::string name;
};

// With a comma: the integer at the start (blanks, a sign, digits; none give 0; saturated to int) and everything after
// the first comma. Without one: priority 0 and the whole value. A null value gives an empty name.
SampleSpec parseSampleSpec(const char* spec);

// Plays name + ".wav" with the value's priority, unless sound is off, the name is empty or it already started in
// this frame.
void playSample(const char* spec);

// Starts a new frame for playSample; called first in every frame.
void clearSamplesThisFrame();
