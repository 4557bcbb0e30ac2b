#pragma once

#include <ctime>
#include <string>

namespace Tracker {

// Rewrites a value for a query string by the service's fixed replacement list ("~" -> "-", "%" -> "%25",
// then ";", "?", "/", ":", "#", "&", "=", "+", "$", ",", " ", "<", ">" to their percent escapes).
void escapeValue(std::string& text);

// Percent-encodes everything but the RFC 3986 unreserved characters; '~' is encoded as well because the
// service splits a query's events at it.
std::string percentEncode(const std::string& text);

// The calendar time in Boost's simple string form, e.g. "2026-Dec-12 18:05:09" (UTC).
std::string simpleDateString(std::time_t time);

}  // namespace Tracker
