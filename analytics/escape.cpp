/*
 * Prepares text for the service's query strings: a fixed replacement list, strict percent-encoding
 * of every byte but the unreserved ones, and UTC date text through Boost.
 */
#include "analytics/escape.h"

#include <boost/date_time/c_time.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

namespace Tracker {

void escapeValue(std::string& text) {
  static const struct {
    const char* from;
    const char* to;
  } kRules[] = {
      {"~", "-"},    {"%", "%25"}, {";", "%3B"}, {"?", "%3F"}, {"/", "%2F"}, {":", "%3A"}, {"#", "%23"}, {"&", "%26"},
      {"=", "%3D"},  {"+", "%2B"}, {"$", "%24"}, {",", "%2C"}, {" ", "%20"}, {"<", "%3C"}, {">", "%3E"},
  };
  // Rules run in list order, and '%' is escaped before the rules that write new '%' escapes, so
  // those escapes are never escaped again; advancing pos by one steps past the inserted '%', whose
  // following hex digits match no rule.
  for (const auto& rule : kRules) {
    std::string::size_type pos = 0;
    while ((pos = text.find(rule.from, pos)) != std::string::npos) {
      text.replace(pos, 1, rule.to);
      pos += 1;
    }
  }
}

std::string percentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High nibble first, then low: '~' (0x7E) becomes "%7E"; the unsigned char loop variable
      // keeps bytes above 0x7F from shifting as negative values.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string simpleDateString(std::time_t time) {
  std::tm broken{};
  // The fields come back in UTC, with tm_year counted from 1900 and tm_mon from 0, hence the
  // corrections in the date built below.
  boost::date_time::c_time::gmtime(&time, &broken);
  boost::posix_time::ptime stamp(
      boost::gregorian::date(static_cast<unsigned short>(broken.tm_year + 1900),
                             static_cast<unsigned short>(broken.tm_mon + 1), static_cast<unsigned short>(broken.tm_mday)),
      boost::posix_time::time_duration(broken.tm_hour, broken.tm_min, broken.tm_sec));
  return boost::posix_time::to_simple_string(stamp);
}

}  // namespace Tracker
