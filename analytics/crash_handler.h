#pragma once
// Crash reports: on a fatal signal the handler posts the signal, the client's game-info text and the call stack of
// the crashing thread to the analytics service, then lets the process die of that signal.
// SIGINT, SIGTERM and SIGHUP are not crashes: they ask the game to end (see setQuitRequestHook) and send nothing.

#include <csignal>
#include <string>

#include <ucontext.h>

// Installs the handlers (once; later calls do nothing) and gives the calling thread an alternate signal stack.
// Crash reporting stays off when the environment sets BRELLOQUIN_CRASH_REPORTS to "0" or "off" (test runs,
// debugging sessions); the quit handling of SIGINT, SIGTERM and SIGHUP is installed either way.
void installCrashHandler();

// The handler of SIGILL, SIGFPE, SIGSEGV, SIGABRT and SIGBUS. One thread reports; a fault inside the report ends the
// process at once, and any other thread that faults meanwhile waits for the end. A time limit ends the process even
// when the report hangs.
void crashSignalHandler(int signalNumber, siginfo_t* info, void* context);

// The report's name of a signal ("SIGSEGV"), or its number for a signal the handler does not know.
std::string crashSignalName(int signalNumber);

// The whole report: the signal line, the game-info text, the frames, and the closing line the service expects.
std::string crashReportText(int signalNumber, const std::string& gameInfo, const ucontext_t* context);

// Appends the call stack of the calling thread, or of the thread interrupted with `context` when given.
void appendCallStack(std::string& text, const ucontext_t* context = nullptr);

// Called (in signal context: it may only set flags or write to a pipe) when SIGINT, SIGTERM or SIGHUP arrives; the
// game then ends itself the normal way. A second SIGINT or SIGTERM kills the process; a second SIGHUP (a closing
// terminal sends more than one) changes nothing. Without a hook the signals keep their default action.
using QuitRequestHook = void (*)(int signalNumber);
void setQuitRequestHook(QuitRequestHook hook);

// Seconds the handler may take before the process is ended regardless (tests shorten it).
constexpr unsigned kCrashReportTimeLimitSeconds = 20;
void setCrashReportTimeLimit(unsigned seconds);
