/*
 * Checks an address with a character filter and libcurl's URL parser, then hands it to a handler
 * set by tests or to xdg-open started through posix_spawnp. Because openUrl calls isOpenableUrl
 * first, a handler never sees a refused address.
 */
#include "os/url_opener.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <thread>

extern char** environ;

namespace os {
namespace {

UrlOpenHandler& handlerSlot() {
  static UrlOpenHandler handler;
  return handler;
}

struct CurlUrlDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
struct CurlTextDeleter {
  void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// Null when curl has no such part; the wrapper frees curl's string with curl_free.
CurlText urlPart(CURLU* handle, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(handle, part, &text, 0) != CURLUE_OK) return CurlText();
  return CurlText(text);
}

bool spawnXdgOpen(const std::string& url) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  // The child's stdin is /dev/null, so it cannot read from the game's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  char program[] = "xdg-open";
  std::string argument = url;
  // posix_spawnp needs non-const argv, hence the copies; no shell parses the address.
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  const int result = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) return false;
  // xdg-open may wait for the browser; reap it whenever it ends so no zombie stays behind.
  try {
    // A detached thread blocks in waitpid and retries on EINTR. If the thread cannot start, one
    // non-blocking waitpid reaps the child only if it has already ended.
    std::thread([pid] {
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    ::waitpid(pid, nullptr, WNOHANG);
  }
  return true;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
  // xdg-open would take an argument that starts with '-' as an option.
  if (url.empty() || url.front() == '-') return false;
  for (const unsigned char c : url) {
    // Rejects spaces, control bytes and DEL before curl parses the address; bytes above 0x7F pass.
    if (c <= 0x20 || c == 0x7F) return false;
  }
  std::unique_ptr<CURLU, CurlUrlDeleter> handle(curl_url());
  if (!handle) return false;
  if (curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  const CurlText scheme = urlPart(handle.get(), CURLUPART_SCHEME);
  const CurlText host = urlPart(handle.get(), CURLUPART_HOST);
  if (!scheme || !host || !*host) return false;
  const std::string schemeText = scheme.get();
  if (schemeText != "http" && schemeText != "https") return false;
  // The scheme must be written out: "//host" or "host/path" are not addresses we open.
  const std::string written = schemeText + "://";
  return url.size() > written.size() && ::strncasecmp(url.c_str(), written.c_str(), written.size()) == 0;
}

bool openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) return false;
  if (const UrlOpenHandler& handler = handlerSlot()) return handler(url);
  return spawnXdgOpen(url);
}

void setUrlOpenHandler(UrlOpenHandler handler) { handlerSlot() = std::move(handler); }

}  // namespace os
