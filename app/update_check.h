#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// The one-time question to the maker's web site whether a newer version of the game exists. The request runs
// on a worker thread; the main thread polls checkNewVersion every frame.

struct VersionCheckSettings {
  uint32_t version = 0;   // this program's packed version (major << 16 | minor); 0: no request is made
  std::string siteUrl;    // the maker's web site, ending in '/'
  std::chrono::milliseconds delay{500};  // keeps the request out of the start-up
  long connectTimeoutMs = 30000;
  long timeoutMs = 60000;
};

// The maker's web site: BRELLOQUIN_SITE when set (a host such as "localhost:8080", or an address with its
// "http://" or "https://" scheme), else the built-in one. Ends in '/'.
std::string makerSiteUrl();

// The compiled-in version and the site from makerSiteUrl.
VersionCheckSettings defaultVersionCheckSettings();

// Starts the check once and returns at once. Does nothing while a check started earlier has not been stopped.
void startVersionCheck();
void startVersionCheck(const VersionCheckSettings& settings);

// True once, when the site reported a newer version; have and found are then "major.minor" texts.
bool checkNewVersion(std::string& have, std::string& found);

// True while a reply has arrived that checkNewVersion has not taken yet.
bool versionReplyWaiting();

// True when no worker is running: none was started, or it has ended.
bool versionCheckDone();

// Ends the worker (aborting a transfer still under way) and joins it. Called at shut-down, before libcurl's
// global clean-up; a later startVersionCheck starts afresh.
void stopVersionCheck();

// printf-style formatting into a caller's buffer of 200 or 20 bytes; always terminated, never past the end.
void formatString200(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
void formatString20(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
