/*
 * Picks brick types by a weighted choice or from a shuffled deck. Both forms draw only from the
 * caller's generator, so the same seed gives the same sequence.
 */
#include "game/bottle_draw.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace bottle {

namespace {

long long totalOf(const std::vector<int>& chances) {
  return std::accumulate(chances.begin(), chances.end(), 0LL);
}

}  // namespace

int drawWeighted(Random& random, const std::vector<int>& chances) {
  const long long total = totalOf(chances);
  if (chances.empty() || total <= 0) return 0;
  // For example, chances {2, 3} give a total of 5, so r of 0..1 picks type 0 and r of 2..4 picks
  // type 1.
  long long rest = random.next(static_cast<unsigned>(std::min<long long>(total, 0xFFFFFFFFLL)));
  for (std::size_t t = 0; t < chances.size(); ++t) {
    if (rest < chances[t]) return static_cast<int>(t);
    rest -= chances[t];
  }
  return static_cast<int>(chances.size()) - 1;
}

int drawFromDeck(Random& random, std::deque<int>& deck, const std::vector<int>& chances) {
  if (deck.empty()) {
    for (std::size_t t = 0; t < chances.size(); ++t)
      for (int i = 0; i < chances[t]; ++i) deck.push_back(static_cast<int>(t));
    // Shuffles from the back: each position i swaps with a drawn index in 0..i, one draw per card.
    for (std::size_t i = deck.size(); i-- > 0;) {
      const std::size_t j = random.next(static_cast<unsigned>(i + 1));
      if (j != i) std::swap(deck[j], deck[i]);
    }
  }
  // All-zero chances leave the deck empty, which gives type 0.
  if (deck.empty()) return 0;
  const int card = deck.front();
  deck.pop_front();
  return card;
}

int drawBrickType(Random& random, std::deque<int>& deck, bool useDeck, const std::vector<int>& chances) {
  // A deck that still holds cards keeps being dealt whatever the current total is.
  if (useDeck && (!deck.empty() || totalOf(chances) <= kMaxDeckSize)) return drawFromDeck(random, deck, chances);
  return drawWeighted(random, chances);
}

}  // namespace bottle
