#pragma once

namespace Tracker {

// libcurl's global state is set up once, by main before any thread starts, and torn down once after every
// thread that uses libcurl has been joined. Both calls may be repeated; only the first of each acts.
bool initCurlGlobal();
void cleanupCurlGlobal();

}  // namespace Tracker
