#pragma once
// Walks the stack of the calling thread (or of the context a signal handler received) and turns every frame into
// one report line: module, symbol and source line, each lookup failing on its own with a "not available" text.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>
#include <ucontext.h>

class StackWalker {
public:
  enum CallstackEntryType { firstEntry, nextEntry, lastEntry };

  // One frame as the lookups left it; empty texts mean the lookup failed.
  struct CallstackEntry {
    uint64_t offset = 0;           // the frame's program counter
    std::string name;              // raw (mangled) symbol name
    std::string undName;           // demangled name
    std::string undFullName;       // demangled name with its parameters
    uint64_t offsetFromSmybol = 0;
    uint32_t offsetFromLine = 0;
    uint32_t lineNumber = 0;
    std::string lineFileName;      // base name of the source file
    std::string moduleName;        // base name of the module (never its folder: reports leave the machine)
    uint64_t baseOfImage = 0;
    std::string loadedImageName;   // base name of the file the module was loaded from
  };

  // Upper bound of frames taken per walk; a runaway recursion must not make the report endless. A deeper stack
  // keeps its innermost and its outermost frames, with one line between them telling how many were left out.
  static constexpr int kMaxFrames = 128;

  explicit StackWalker(pid_t processId);
  virtual ~StackWalker();
  StackWalker(const StackWalker&) = delete;
  StackWalker& operator=(const StackWalker&) = delete;

  // Walks once (from `context` when given, else from the caller) unless lines were already collected, then appends
  // them to `text`; with no frame at all, only "stack to short".
  void AppendCallstack(std::string& text, const ucontext_t* context = nullptr);

  // Walks from `context` (a signal handler's third argument) or, when null, from the caller of this function.
  // Frames up to and including a signal trampoline are the handler's own and are left out.
  bool ShowCallstack(const ucontext_t* context = nullptr);

  const std::vector<std::string>& lines() const { return m_lines; }

  // Runs the unwinder once, so its one-time set-up happens now rather than first inside a signal handler.
  static void warmUp();

  // Formats one frame the way reports show it (without touching the line list).
  static std::string formatFrameLine(const CallstackEntry& entry);

protected:
  virtual void OnCallstackEntry(CallstackEntryType type, const CallstackEntry& entry);
  virtual void OnLookupError(const char* what, uint64_t address);
  // Diagnostics never reach the report; by default they go nowhere.
  virtual void OnOutput(const char* text);

private:
  struct Symbols;
  bool loadModules();
  void describe(uint64_t pc, uint64_t lookupAddress, CallstackEntry& entry);

  pid_t m_processId;
  std::unique_ptr<Symbols> m_symbols;
  bool m_modulesLoaded = false;
  std::vector<std::string> m_lines;
};
