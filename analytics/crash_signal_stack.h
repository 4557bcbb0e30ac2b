#pragma once
// A per-thread alternate signal stack, so the crash handler still has room to run after a stack overflow.

#include <cstddef>
#include <functional>
#include <thread>

// Size of each thread's alternate stack. The handler symbolises and posts the report from it, so it is generous;
// the pages cost nothing until they are touched.
constexpr size_t kCrashSignalStackSize = 1024 * 1024;

// Gives the calling thread an alternate signal stack unless it already has one; the stack is released when the
// thread ends. Threads that may overflow their stack call this once at their start. Returns false when the stack
// could not be set up (the handler then runs on the thread's own stack).
bool ensureCrashSignalStack();

// Starts a thread that gives itself an alternate signal stack before it runs body, so a stack overflow on it
// still gets its crash report. Every thread the program starts goes through here. Throws std::system_error
// when no thread can be made, as std::thread does.
std::thread startThreadWithSignalStack(std::function<void()> body);
