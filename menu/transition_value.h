#pragma once
// The "transition" value of a menu section: "NAME,DURATION[,PARAM]".
#include <string>

struct TransitionValue {
  std::string name;        // compared exactly with the transition names
  float duration = 1.0f;   // seconds; 1 without a comma, 0 for a value that is negative or not finite
  bool hasParam = false;
  std::string paramText;   // the text after the parameter's comma (the fade colour)
  int param = 0;           // paramText as an integer; 0 without one
};

// Splits a transition value. The duration ends at the next comma found from its second character on, so a
// duration of at least one character is always skipped before the parameter. A null value reads as "".
TransitionValue parseTransitionValue(const char* value);

// The flips' orientation from a parameter: anything below 1 is 0, anything above is 1.
int transitionOrientation(int param);
