#pragma once
#include <functional>
#include <string>

namespace os {

// True for an absolute http:// or https:// address with a host, no blanks or control characters, that does
// not begin with '-'. Nothing else is ever handed to the desktop.
bool isOpenableUrl(const std::string& url);

// Opens an address in the user's browser: xdg-open started directly (no shell) with the address as its one
// argument; the child is reaped in the background. False when the address is refused or xdg-open could not be
// started; the browser's own success is not known.
bool openUrl(const std::string& url);

// Receives accepted addresses instead of xdg-open (tests record them); an empty handler restores xdg-open.
using UrlOpenHandler = std::function<bool(const std::string&)>;
void setUrlOpenHandler(UrlOpenHandler handler);

}  // namespace os
