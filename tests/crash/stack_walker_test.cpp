/*
 * Checks how the stack walker turns frames into text and how crash reports are built. Single
 * frames are formatted for each mix of known source, symbol and module data, and overlong lines
 * are cut to 1023 bytes. Real walks are taken in this process through noinline helpers that stay
 * visible as frames. They test the depth cap, which keeps the innermost and outermost frames
 * around one "... N frames left out ..." line, and walks from inside a SIGUSR1 handler, with and
 * without the signal context. The last tests check the report's opening lines, its closing text
 * and the names given to signal numbers.
 */
#include "analytics/crash_handler.h"
#include "analytics/stack_walker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

using Entry = StackWalker::CallstackEntry;

// Every field is filled in, and the other fixtures start from this one. offset minus baseOfImage
// is 0x1234, the value printed in the module-offset lines below.
Entry withSource() {
  Entry e;
  e.offset = 0x7f0000001234;
  e.name = "_ZN2ns1fEi";
  e.undName = e.undFullName = "ns::f(int)";
  e.lineFileName = "board.cpp";
  e.lineNumber = 12;
  e.moduleName = "brelloquin";
  e.baseOfImage = 0x7f0000000000;
  return e;
}

Entry withoutSource() {
  Entry e = withSource();
  e.lineFileName.clear();
  e.lineNumber = 0;
  return e;
}

// Only an address is set, so the expected line shows the whole offset padded to 16 upper-case hex
// digits, with placeholders for everything else.
Entry unknown() {
  Entry e;
  e.offset = 0xdeadbeef;
  return e;
}

// Without demangled names, the line must fall back to the raw symbol name.
Entry rawNameOnly() {
  Entry e = withoutSource();
  e.undName.clear();
  e.undFullName.clear();
  e.name = "exported_symbol";
  return e;
}

struct LineCase {
  const char* label;
  Entry entry;
  const char* line;
};

TEST(StackWalkerFrameLine, Formats) {
  // Source file and line win when present. Otherwise the line shows the module-relative offset,
  // the module and the function, and each missing field gets its own "not available" text.
  const LineCase cases[] = {
      {"source line", withSource(), "board.cpp (12): ns::f(int)\n"},
      {"module offset", withoutSource(), "0000000000001234 (brelloquin): (filename not available): ns::f(int)\n"},
      {"raw name", rawNameOnly(), "0000000000001234 (brelloquin): (filename not available): exported_symbol\n"},
      {"nothing known", unknown(),
       "00000000DEADBEEF ((module-name not available)): (filename not available): (function-name not available)\n"},
  };
  for (const LineCase& c : cases)
    EXPECT_EQ(StackWalker::formatFrameLine(c.entry), c.line) << c.label;
}

TEST(StackWalkerFrameLine, OverlongLineIsCutButEndsTheLine) {
  Entry e = withSource();
  // 3000 characters force the cut. The expected size of 1023 with a final newline shows the cut
  // still ends the line.
  e.undFullName = std::string(3000, 'x');
  const std::string line = StackWalker::formatFrameLine(e);
  EXPECT_EQ(line.size(), 1023u);
  EXPECT_EQ(line.back(), '\n');
}

// Drops every frame, as a walk that finds nothing would.
class EmptyWalker : public StackWalker {
public:
  EmptyWalker() : StackWalker(getpid()) {}

protected:
  void OnCallstackEntry(CallstackEntryType, const CallstackEntry&) override {}
};

TEST(StackWalker, NoFramesLeavesOnlyStackToShort) {
  EmptyWalker walker;
  std::string text = "before\n";
  walker.AppendCallstack(text);
  // The marker is appended without a trailing newline, and earlier text is kept.
  EXPECT_EQ(text, "before\nstack to short");
}

// noinline keeps this function a frame of its own, so the walk can name it.
__attribute__((noinline)) std::string walkFromHere() {
  std::string text;
  appendCallStack(text);
  return text;
}

TEST(StackWalker, WalkNamesCallerAndItsSourceFile) {
  const std::string text = walkFromHere();
  EXPECT_NE(text.find("walkFromHere()"), std::string::npos) << text;
  EXPECT_NE(text.find("stack_walker_test.cpp ("), std::string::npos) << text;
  // File names must appear without the source directory prefix.
  EXPECT_EQ(text.find(BRELLOQUIN_SOURCE_DIR), std::string::npos) << text;
}

TEST(StackWalker, NamesCarryNoSymbolVersion) {
  // The outermost frames lie in the C library, whose exported names are versioned.
  const std::string text = walkFromHere();
  EXPECT_NE(text.find("__libc_start_main\n"), std::string::npos) << text;
  // The check covers the whole text, so the version suffix must be gone from every name, not only
  // from the C library frames.
  EXPECT_EQ(text.find('@'), std::string::npos) << text;
}

// Written after each recursive call so that work remains after it, keeping every level on the
// stack as its own frame.
volatile int g_depthSink = 0;

__attribute__((noinline)) std::string walkAtDepth(int depth) {
  if (depth == 0)
    return walkFromHere();
  std::string text = walkAtDepth(depth - 1);
  g_depthSink = g_depthSink + 1;  // keeps the call from becoming a jump
  return text;
}

size_t countLines(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(StackWalker, DeepStackKeepsInnermostAndOutermostFrames) {
  // 300 nested frames exceed kMaxFrames, so the walk must drop frames from the middle.
  const std::string text = walkAtDepth(300);
  const size_t gap = text.find(" frames left out ...\n");
  ASSERT_NE(gap, std::string::npos) << text;
  EXPECT_LT(text.find("walkFromHere()"), gap) << "innermost frames come first\n" << text;
  // The program's entry is among the outermost frames.
  EXPECT_NE(text.find(": main\n"), std::string::npos) << text;
  EXPECT_GT(text.find(": main\n"), gap) << text;
  EXPECT_EQ(text.find(" frames left out ...\n", gap + 1), std::string::npos) << "one gap line";
  // The expected count is kMaxFrames frame lines plus the single gap line.
  EXPECT_EQ(countLines(text), static_cast<size_t>(StackWalker::kMaxFrames) + 1) << text;
  const size_t gapStart = text.rfind('\n', gap) + 1;
  // gapStart + 4 skips the leading "... " to reach the count.
  const long omitted = std::atol(text.c_str() + gapStart + 4);  // "... N frames left out ..."
  // The stack holds more than 300 frames (the recursion plus the harness and main), so more than
  // 300 - kMaxFrames must be reported as left out.
  EXPECT_GT(omitted, 300 - StackWalker::kMaxFrames) << text.substr(gapStart, gap - gapStart);
}

TEST(StackWalker, StackWithinTheCapHasNoGapLine) {
  // The test expects 20 levels plus the harness frames to fit within kMaxFrames.
  const std::string text = walkAtDepth(20);
  EXPECT_EQ(text.find("frames left out"), std::string::npos) << text;
  EXPECT_NE(text.find(": main\n"), std::string::npos) << text;
}

// A handler that walks the stack, with or without the context the kernel handed it.
std::string g_walked;
// Set before each raise to tell the handler which form of the walk to take.
bool g_useContext = false;

// noinline keeps the handler a distinct frame whose absence from the output is checked.
__attribute__((noinline)) void walkingHandler(int, siginfo_t*, void* context) {
  g_walked.clear();
  appendCallStack(g_walked, g_useContext ? static_cast<const ucontext_t*>(context) : nullptr);
}

__attribute__((noinline)) void raiseFromHere() {
  raise(SIGUSR1);
  asm volatile("");  // keeps raise from becoming a tail call, so this frame stays on the stack
}

TEST(StackWalker, WalkInsideHandlerShowsInterruptedCodeOnly) {
  struct sigaction action {}, previous{};
  action.sa_sigaction = walkingHandler;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  // Both forms must include raiseFromHere and leave out the handler's own frame.
  for (bool useContext : {true, false}) {
    g_useContext = useContext;
    raiseFromHere();
    EXPECT_NE(g_walked.find("raiseFromHere()"), std::string::npos) << useContext << "\n" << g_walked;
    EXPECT_EQ(g_walked.find("walkingHandler"), std::string::npos) << useContext << "\n" << g_walked;
  }
  // Restores the previous disposition so later tests see SIGUSR1 as before.
  sigaction(SIGUSR1, &previous, nullptr);
}

TEST(CrashReportText, SignalLineGameInfoFramesAndClosingLine) {
  // No context is given, so the frames come from this test body, whose generated name contains
  // CrashReportText.
  const std::string report = crashReportText(SIGABRT, "system = Linux \n", nullptr);
  // rfind with position 0 finds the text only at the start, so 0 means the report begins with it.
  EXPECT_EQ(report.rfind("signal = SIGABRT\nsystem = Linux \n", 0), 0u) << report;
  EXPECT_NE(report.find("CrashReportText"), std::string::npos) << report;
  const std::string end = "\n\ngame infromation: \n ";
  ASSERT_GE(report.size(), end.size());
  // The report must end with this fixed closing text, byte for byte, including the trailing space.
  EXPECT_EQ(report.substr(report.size() - end.size()), end);
}

TEST(CrashReportText, SignalNames) {
  const std::pair<int, const char*> cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"},
                                               {SIGILL, "SIGILL"},   {SIGBUS, "SIGBUS"},   {SIGUSR2, "12"}};
  for (const auto& [number, name] : cases)
    EXPECT_EQ(crashSignalName(number), name) << number;
}

}  // namespace
