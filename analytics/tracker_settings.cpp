/*
 * Builds the client settings from the shipped defaults and lets four environment variables replace
 * the identity, the service host and the source address. It also holds the GUID and host checks
 * that both the environment override and the CTracker constructor rely on. An override that fails
 * its check is reported and leaves the earlier value in place.
 */
#include "analytics/tracker_settings.h"

#include <cstdio>
#include <cstdlib>

namespace Tracker {

const int kDefaultGameId = 584055;
const char* const kDefaultGuid = "7c41e0b9d25a86f3";
const char* const kDefaultDomain = "tracker.ostrevale.com";
const char* const kDefaultSourceUrl = "http://www.ostrevale.com/games/brelloquin_free";

namespace {

// Treats an unset variable and an empty one the same, so setting a variable to an empty string
// keeps the default.
const char* environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

bool parseGameId(const char* text, int& out) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // Accepts only the whole text as a decimal from 0 to 2147483647. For example, "42" gives 42,
  // while "42x", "" and "-1" are refused and leave out untouched.
  if (end == text || *end != '\0' || value < 0 || value > 2147483647L) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

Settings defaultSettings(int gameId, const std::string& guid) {
  Settings settings;
  settings.gameId = gameId;
  settings.guid = guid;
  settings.domain = kDefaultDomain;
  settings.sourceUrl = kDefaultSourceUrl;
  return settings;
}

void applyEnvironment(Settings& settings) {
  if (const char* guid = environmentValue("BRELLOQUIN_ANALYTICS_GUID")) {
    if (isValidGuid(guid)) {
      settings.guid = guid;
    } else {
      std::fprintf(stderr, "analytics: BRELLOQUIN_ANALYTICS_GUID is not 16 lowercase hex digits; ignored\n");
    }
  }
  if (const char* id = environmentValue("BRELLOQUIN_ANALYTICS_GAME_ID")) {
    if (!parseGameId(id, settings.gameId)) {
      std::fprintf(stderr, "analytics: BRELLOQUIN_ANALYTICS_GAME_ID is not a number; ignored\n");
    }
  }
  if (const char* domain = environmentValue("BRELLOQUIN_ANALYTICS_DOMAIN")) {
    if (isValidDomain(domain)) {
      settings.domain = domain;
    } else {
      std::fprintf(stderr, "analytics: BRELLOQUIN_ANALYTICS_DOMAIN is not a host name; ignored\n");
    }
  }
  // The source URL is taken as given, without any check.
  if (const char* url = environmentValue("BRELLOQUIN_ANALYTICS_SOURCE_URL")) settings.sourceUrl = url;
}

bool isValidGuid(const std::string& text) {
  if (text.size() != 16) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool isValidDomain(const std::string& text) {
  std::size_t colon = text.find(':');
  std::string host = text.substr(0, colon);
  // Only the text before the first colon is checked as the host name. The host is refused if it is
  // empty, longer than 253 characters, or starts with a dot or a dash.
  if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') return false;
  for (char c : host) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!ok) return false;
  }
  if (colon == std::string::npos) return true;
  std::string port = text.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
  }
  // The port must be one to five digits and at most 65535. For example, "host:8080" passes, while
  // "host:70000" and "host:" fail.
  return std::atoi(port.c_str()) <= 65535;
}

}  // namespace Tracker
