#include "analytics/crash_handler.h"

#include "analytics/crash_signal_stack.h"
#include "analytics/log.h"
#include "analytics/stack_walker.h"
#include "analytics/tracker.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <pthread.h>
#include <unistd.h>

namespace {

constexpr int kCrashSignals[] = {SIGILL, SIGFPE, SIGSEGV, SIGABRT, SIGBUS};
// Ctrl+C, kill, and the closing of the terminal the game was started from.
constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<pid_t> g_reportingThread{0};
std::atomic<int> g_reportSignal{0};
std::atomic<unsigned> g_timeLimitSeconds{kCrashReportTimeLimitSeconds};
std::atomic<QuitRequestHook> g_quitHook{nullptr};
std::atomic<bool> g_quitRequested{false};

void setAction(int signalNumber, void (*action)(int, siginfo_t*, void*)) {
  struct sigaction handler {};
  handler.sa_sigaction = action;
  handler.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
  sigemptyset(&handler.sa_mask);
  sigaction(signalNumber, &handler, nullptr);
}

void setDefault(int signalNumber) {
  struct sigaction handler {};
  handler.sa_handler = SIG_DFL;
  sigemptyset(&handler.sa_mask);
  sigaction(signalNumber, &handler, nullptr);
}

// Ends the process with the signal's default action, so its parent sees which signal it died of.
[[noreturn]] void dieWithSignal(int signalNumber) {
  for (int crash : kCrashSignals)
    setDefault(crash);
  setDefault(signalNumber);
  raise(signalNumber);
  // Inside a handler the signal is blocked: it stays pending until unblocked here.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signalNumber);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  _exit(128 + signalNumber);
}

void onTimeLimit(int, siginfo_t*, void*) {
  dieWithSignal(g_reportSignal.load());
}

void startTimeLimit() {
  setAction(SIGALRM, onTimeLimit);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGALRM);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  alarm(g_timeLimitSeconds.load());
}

void quitSignalHandler(int signalNumber, siginfo_t*, void*) {
  const bool again = g_quitRequested.exchange(true);
  // A closing terminal hangs up more than once (the shell passes its hangup on, and the kernel sends one more as the
  // shell exits): the game is ending already and must not be killed halfway.
  if (again && signalNumber == SIGHUP)
    return;
  const QuitRequestHook hook = g_quitHook.load();
  if (hook == nullptr || again)
    dieWithSignal(signalNumber);
  // A game that does not manage to end can still be stopped by a second Ctrl+C or kill.
  for (int quit : kQuitSignals)
    if (quit != SIGHUP)
      setDefault(quit);
  hook(signalNumber);
}

bool crashReportsDisabled() {
  const char* value = std::getenv("BRELLOQUIN_CRASH_REPORTS");
  return value != nullptr && (std::strcmp(value, "0") == 0 || std::strcmp(value, "off") == 0);
}

std::string currentGameInfo() {
  const Tracker::CTracker* core = Tracker::CTracker::Instance();
  return core != nullptr ? core->GameInfo() : std::string();
}

}  // namespace

std::string crashSignalName(int signalNumber) {
  switch (signalNumber) {
    case SIGINT: return "SIGINT";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    default: return std::to_string(signalNumber);
  }
}

void appendCallStack(std::string& text, const ucontext_t* context) {
  StackWalker walker(getpid());
  walker.AppendCallstack(text, context);
}

std::string crashReportText(int signalNumber, const std::string& gameInfo, const ucontext_t* context) {
  std::string report = "signal = " + crashSignalName(signalNumber) + "\n";
  report += gameInfo;
  appendCallStack(report, context);
  report += "\n\ngame infromation: \n ";
  return report;
}

void crashSignalHandler(int signalNumber, siginfo_t*, void* context) {
  const pid_t self = gettid();
  pid_t idle = 0;
  if (!g_reportingThread.compare_exchange_strong(idle, self)) {
    if (idle == self) {
      const int reported = g_reportSignal.load();  // a fault while reporting: no second report
      dieWithSignal(reported != 0 ? reported : signalNumber);
    }
    for (;;)
      pause();  // another thread reports; it ends the process
  }
  g_reportSignal.store(signalNumber);
  startTimeLimit();
  const auto* interrupted = static_cast<const ucontext_t*>(context);
  Tracker::CLog::SendError(crashReportText(signalNumber, currentGameInfo(), interrupted));
  dieWithSignal(signalNumber);
}

void installCrashHandler() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true))
    return;
  ensureCrashSignalStack();
  StackWalker::warmUp();
  for (int quit : kQuitSignals) {
    struct sigaction previous {};
    // A game started with the signal ignored (nohup, background jobs) keeps ignoring it.
    if (sigaction(quit, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
      setAction(quit, quitSignalHandler);
  }
  if (crashReportsDisabled())
    return;
  for (int crash : kCrashSignals)
    setAction(crash, crashSignalHandler);
}

void setQuitRequestHook(QuitRequestHook hook) {
  g_quitHook.store(hook);
}

void setCrashReportTimeLimit(unsigned seconds) {
  g_timeLimitSeconds.store(seconds);
}
