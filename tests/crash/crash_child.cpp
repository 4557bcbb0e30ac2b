// A small program the crash tests start: it starts the analytics client the way the game does (which installs the
// crash handler), then crashes in the way its first argument names.
//   crash_child <mode> [time-limit-seconds]
// Modes: null, abort, overflow, bus, fpe, ill, threads (two threads fault at once), request-overflow (a request's
// completion overflows its thread's stack), quit (waits for SIGINT, SIGTERM or SIGHUP with a quit hook set), idle
// (waits without one).

#include "analytics/crash_handler.h"
#include "analytics/request_manager.h"
#include "analytics/tracker_settings.h"
#include "app/analytics_facade.h"

#include <barrier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

namespace {

volatile int g_stopDepth = 0;  // never reached; keeps the compiler from proving the recursion endless

// The sanitizer build would report these faults itself before they happen; the test wants the real signal.
__attribute__((noinline, no_sanitize("undefined"))) void crashByNullPointer() {
  volatile int* volatile pointer = nullptr;
  *pointer = 42;
}

__attribute__((noinline)) void crashByAbort() {
  std::abort();
}

__attribute__((noinline)) int crashByStackOverflow(int depth) {
  volatile char padding[512];
  padding[depth % sizeof padding] = static_cast<char>(depth);
  if (depth == g_stopDepth - 1)
    return padding[0];
  return crashByStackOverflow(depth + 1) + padding[depth % sizeof padding];
}

__attribute__((noinline)) int crashByBusError() {
  // Reading a mapped page past the end of its file raises SIGBUS.
  const int file = memfd_create("crash_child", 0);
  auto* page = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, file, 0));
  return page[0];
}

__attribute__((noinline, no_sanitize("undefined"))) int crashByDivision() {
  volatile int dividend = 1;
  volatile int zero = 0;
  return dividend / zero;
}

__attribute__((noinline)) void crashByIllegalInstruction() {
  __builtin_trap();
}

std::barrier<> g_together(2);

__attribute__((noinline)) void crashInThread() {
  g_together.arrive_and_wait();
  crashByNullPointer();
}

void crashInTwoThreads() {
  std::thread first(crashInThread);
  std::thread second(crashInThread);
  first.join();
  second.join();
}

// The completion runs on the request's own thread, which the client started.
int overflowOnRequestThread() {
  const char* domain = std::getenv("BRELLOQUIN_ANALYTICS_DOMAIN");
  Tracker::CRequestManager::Instance().AddRequest(
      std::string("http://") + (domain != nullptr ? domain : "localhost:1") + "/overflow", false,
      [](const std::shared_ptr<CTrackerResponse>&) { crashByStackOverflow(0); });
  for (;;)
    pause();
}

int g_quitPipe[2] = {-1, -1};

// The signal may reach any thread, so the hook only wakes the main thread through a pipe.
void onQuit(int) {
  const char byte = 1;
  (void)!write(g_quitPipe[1], &byte, 1);
}

int waitForQuit(bool withHook) {
  if (pipe(g_quitPipe) != 0)
    return 3;
  if (withHook)
    setQuitRequestHook(onQuit);
  std::puts("ready");
  std::fflush(stdout);
  char byte;
  while (read(g_quitPipe[0], &byte, 1) < 0) {
  }
  // The clean end the game takes: its loop has ended, so the hook goes, then the client is shut down.
  setQuitRequestHook(nullptr);
  std::puts("ending");
  std::fflush(stdout);
  analyticsShutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s mode [time-limit-seconds]\n", argv[0]);
    return 2;
  }
  if (argc > 2)
    setCrashReportTimeLimit(static_cast<unsigned>(std::atoi(argv[2])));
  analyticsInit(Tracker::kDefaultGameId, Tracker::kDefaultGuid);  // installs the handler

  const std::string mode = argv[1];
  if (mode == "null")
    crashByNullPointer();
  else if (mode == "abort")
    crashByAbort();
  else if (mode == "overflow")
    return crashByStackOverflow(0);
  else if (mode == "bus")
    return crashByBusError();
  else if (mode == "fpe")
    return crashByDivision();
  else if (mode == "ill")
    crashByIllegalInstruction();
  else if (mode == "threads")
    crashInTwoThreads();
  else if (mode == "request-overflow")
    return overflowOnRequestThread();
  else if (mode == "quit")
    return waitForQuit(true);
  else if (mode == "idle")
    return waitForQuit(false);
  else if (mode == "exit")
    return 0;  // no analyticsShutdown: the client is torn down with the other static objects
  std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
  return 2;
}
