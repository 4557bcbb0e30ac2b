#pragma once

#include <deque>
#include <vector>

#include "game/Random.h"

// How the bottle modes pick the type of the next brick: weighted by each type's "chance", or dealt from a
// shuffled deck that holds each type "chance" times.
namespace bottle {

// A deck larger than this is not built: the draw falls back to the weighted form, which gives the same odds.
constexpr long long kMaxDeckSize = 1000000;

// r = next(total); the first type whose chance exceeds what is left of r after the types before it.
// chances holds the positive weights in type order.
int drawWeighted(Random& random, const std::vector<int>& chances);

// Refills an empty deck (each type chance times, in type order, then shuffled from the back with next(i + 1))
// and takes its front card.
int drawFromDeck(Random& random, std::deque<int>& deck, const std::vector<int>& chances);

// The draw the game section asks for; the deck form only while the deck stays within kMaxDeckSize.
int drawBrickType(Random& random, std::deque<int>& deck, bool useDeck, const std::vector<int>& chances);

}  // namespace bottle
