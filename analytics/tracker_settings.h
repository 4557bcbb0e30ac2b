#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace Tracker {

class Clock;

// Everything the client needs to know about the service and its surroundings. The defaults are the shipped
// values; the environment can override the identity and the service (tests point it at a loopback server).
struct Settings {
  int gameId = 0;
  std::string guid;           // 16 lowercase hexadecimal digits; part of the service host name
  std::string scheme = "http";
  std::string domain;         // service domain after "g<guid>.", may carry ":port"
  std::string sourceUrl;      // sent as "&url=" with every query
  std::string dataFolder;     // where the queue file lives; empty: no queue file
  long connectTimeoutMs = 30000;
  long timeoutMs = 60000;
  std::size_t maxReplyBytes = 1 << 20;
  int maxAttempts = 3;
  std::chrono::milliseconds tick{10000};  // period of the update thread
  std::shared_ptr<Clock> clock;           // null: the system clock
};

extern const int kDefaultGameId;
extern const char* const kDefaultGuid;
extern const char* const kDefaultDomain;
extern const char* const kDefaultSourceUrl;

// The shipped settings for the given identity, with no data folder.
Settings defaultSettings(int gameId, const std::string& guid);

// Applies BRELLOQUIN_ANALYTICS_GUID, _GAME_ID, _DOMAIN and _SOURCE_URL. Values that are malformed are ignored
// with a note on stderr, so a bad environment never puts an odd host name together.
void applyEnvironment(Settings& settings);

bool isValidGuid(const std::string& text);
// A host name with an optional ":port" (letters, digits, '-', '.').
bool isValidDomain(const std::string& text);

}  // namespace Tracker
