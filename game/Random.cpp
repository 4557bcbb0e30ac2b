/*
 * Chooses a new game layer's seed from the environment or the clock.
 */
#include "game/Random.h"

#include <cstdlib>
#include <ctime>

uint32_t Random::initialSeed() {
  if (const char* text = std::getenv("BRELLOQUIN_SEED"); text && *text) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // Any trailing non-digit rejects the text, and a larger value keeps only its low 32 bits.
    if (end && *end == '\0') return static_cast<uint32_t>(value);
  }
  return static_cast<uint32_t>(std::time(nullptr));
}
