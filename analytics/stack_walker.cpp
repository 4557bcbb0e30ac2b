#include "analytics/stack_walker.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <cxxabi.h>
#include <dlfcn.h>
#include <elfutils/libdwfl.h>
#define UNW_LOCAL_ONLY
#include <libunwind.h>

namespace {

struct RawFrame {
  uint64_t pc;
  bool exact;  // the faulting instruction itself rather than a return address
};

// Frames kept from the outer end of a walk that is longer than the cap: where the thread came from.
constexpr int kOuterFrames = 16;
// A walk ends after this many steps even when the unwinder would go on (a damaged stack).
constexpr uint64_t kMaxWalkSteps = 1u << 20;

struct Capture {
  int count = 0;         // frames in the array
  int innerCount = 0;    // of which the innermost come first; the rest are the outermost
  uint64_t omitted = 0;  // frames between the two that were not kept
};

// Only unwinding, into a fixed array: no allocation while the stack may be in any state. A walk longer than
// maxFrames keeps its innermost frames and its kOuterFrames outermost ones (the latter in a ring in the array's
// tail) and counts the frames in between.
Capture captureFrames(const ucontext_t* context, RawFrame* frames, int maxFrames) {
  Capture capture;
  unw_cursor_t cursor;
  unw_context_t here;
  bool fromSignalContext = false;
#if defined(__x86_64__)
  // On x86-64 libunwind's context is the kernel's ucontext, so the walk can begin at the faulting instruction.
  static_assert(std::is_same_v<unw_context_t, ucontext_t>);
  if (context != nullptr) {
    if (unw_init_local2(&cursor, const_cast<ucontext_t*>(context), UNW_INIT_SIGNAL_FRAME) < 0)
      return capture;
    fromSignalContext = true;
  }
#endif
  if (!fromSignalContext) {
    if (unw_getcontext(&here) < 0 || unw_init_local(&cursor, &here) < 0)
      return capture;
    if (unw_step(&cursor) <= 0)  // this function's own frame
      return capture;
  }
  const int outerKeep = maxFrames > 2 * kOuterFrames ? kOuterFrames : 0;
  const int innerKeep = maxFrames - outerKeep;
  uint64_t total = 0;
  uint64_t steps = 0;
  bool nextExact = fromSignalContext;
  do {
    unw_word_t ip = 0;
    if (unw_get_reg(&cursor, UNW_REG_IP, &ip) < 0 || ip == 0)
      break;
    const bool trampoline = unw_is_signal_frame(&cursor) > 0;
    if (trampoline) {
      // Walking from inside a handler: everything so far was the handler's own frames.
      if (!fromSignalContext)
        total = 0;
    } else {
      const RawFrame frame{static_cast<uint64_t>(ip), nextExact};
      if (total < static_cast<uint64_t>(innerKeep))
        frames[total] = frame;
      else if (outerKeep > 0)
        frames[innerKeep + static_cast<int>((total - innerKeep) % outerKeep)] = frame;
      ++total;
      if (outerKeep == 0 && total == static_cast<uint64_t>(maxFrames))
        break;
    }
    nextExact = trampoline;
  } while (++steps < kMaxWalkSteps && unw_step(&cursor) > 0);
  if (total <= static_cast<uint64_t>(maxFrames)) {
    capture.count = capture.innerCount = static_cast<int>(total);
    return capture;
  }
  // The ring's oldest entry is the one the next frame would have replaced.
  const int oldest = static_cast<int>((total - innerKeep) % outerKeep);
  std::rotate(frames + innerKeep, frames + innerKeep + oldest, frames + maxFrames);
  capture.count = maxFrames;
  capture.innerCount = innerKeep;
  capture.omitted = total - static_cast<uint64_t>(maxFrames);
  return capture;
}

// Exported names of versioned libraries carry their version ("clock_nanosleep@GLIBC_2.2.5"); reports show
// the plain name.
std::string withoutSymbolVersion(const char* name) {
  const char* at = std::strchr(name, '@');
  return at != nullptr ? std::string(name, at) : std::string(name);
}

std::string baseName(const char* path) {
  if (path == nullptr)
    return {};
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

std::string demangle(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                    &std::free);
  return status == 0 && plain != nullptr ? std::string(plain.get()) : std::string();
}

// Separate debug files only from this machine's build-id tree: a crash must never download symbols.
int findLocalDebuginfo(Dwfl_Module* mod, void** userdata, const char* modname, Dwarf_Addr base, const char* file,
                       const char* debuglink, GElf_Word crc, char** debuginfoPath) {
  return dwfl_build_id_find_debuginfo(mod, userdata, modname, base, file, debuglink, crc, debuginfoPath);
}

const Dwfl_Callbacks kCallbacks = {
    dwfl_linux_proc_find_elf,
    findLocalDebuginfo,
    nullptr,
    nullptr,
};

}  // namespace

struct StackWalker::Symbols {
  Dwfl* dwfl = nullptr;
  ~Symbols() {
    if (dwfl != nullptr)
      dwfl_end(dwfl);
  }
};

StackWalker::StackWalker(pid_t processId) : m_processId(processId), m_symbols(std::make_unique<Symbols>()) {}

StackWalker::~StackWalker() = default;

void StackWalker::AppendCallstack(std::string& text, const ucontext_t* context) {
  if (m_lines.empty())
    ShowCallstack(context);
  if (m_lines.empty())
    text += "stack to short";
  for (const std::string& line : m_lines)
    text += line;
}

bool StackWalker::ShowCallstack(const ucontext_t* context) {
  RawFrame frames[kMaxFrames];
  const Capture capture = captureFrames(context, frames, kMaxFrames);
  if (!m_modulesLoaded)
    m_modulesLoaded = loadModules();
  for (int i = 0; i < capture.count; ++i) {
    if (i == capture.innerCount && capture.omitted > 0) {
      char gap[64];
      std::snprintf(gap, sizeof gap, "... %" PRIu64 " frames left out ...\n", capture.omitted);
      m_lines.push_back(gap);
    }
    CallstackEntry entry;
    // A return address points behind the call; one byte back lies inside the calling line.
    describe(frames[i].pc, frames[i].exact ? frames[i].pc : frames[i].pc - 1, entry);
    OnCallstackEntry(i == 0 ? firstEntry : nextEntry, entry);
  }
  OnCallstackEntry(lastEntry, CallstackEntry{});
  return capture.count > 0;
}

void StackWalker::warmUp() {
  RawFrame frames[2];
  captureFrames(nullptr, frames, 2);
}

bool StackWalker::loadModules() {
  Dwfl* dwfl = dwfl_begin(&kCallbacks);
  if (dwfl == nullptr) {
    OnLookupError("dwfl_begin", 0);
    return false;
  }
  dwfl_report_begin(dwfl);
  const int failed = dwfl_linux_proc_report(dwfl, m_processId);
  dwfl_report_end(dwfl, nullptr, nullptr);
  if (failed != 0) {
    OnLookupError("dwfl_linux_proc_report", 0);
    dwfl_end(dwfl);
    return false;
  }
  m_symbols->dwfl = dwfl;
  return true;
}

void StackWalker::describe(uint64_t pc, uint64_t lookupAddress, CallstackEntry& entry) {
  entry.offset = pc;
  Dwfl_Module* module = m_symbols->dwfl != nullptr ? dwfl_addrmodule(m_symbols->dwfl, lookupAddress) : nullptr;
  if (module != nullptr) {
    Dwarf_Addr start = 0;
    const char* mainFile = nullptr;
    const char* name =
        dwfl_module_info(module, nullptr, &start, nullptr, nullptr, nullptr, &mainFile, nullptr);
    entry.moduleName = baseName(name);
    entry.baseOfImage = start;
    entry.loadedImageName = baseName(mainFile != nullptr ? mainFile : name);

    GElf_Off offset = 0;
    GElf_Sym symbol;
    if (const char* symbolName =
            dwfl_module_addrinfo(module, lookupAddress, &offset, &symbol, nullptr, nullptr, nullptr)) {
      entry.name = withoutSymbolVersion(symbolName);
      entry.offsetFromSmybol = offset;
    }
    if (Dwfl_Line* line = dwfl_module_getsrc(module, lookupAddress)) {
      int lineNumber = 0;
      if (const char* file = dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr)) {
        entry.lineFileName = baseName(file);
        entry.lineNumber = static_cast<uint32_t>(lineNumber);
      }
    }
  }
  if (entry.moduleName.empty() || entry.name.empty()) {
    // The dynamic loader still knows exported names and modules when the debug data gave nothing.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(lookupAddress), &info) != 0) {
      if (entry.moduleName.empty() && info.dli_fname != nullptr && info.dli_fname[0] != '\0') {
        entry.moduleName = baseName(info.dli_fname);
        entry.loadedImageName = entry.moduleName;
        entry.baseOfImage = reinterpret_cast<uint64_t>(info.dli_fbase);
      }
      if (entry.name.empty() && info.dli_sname != nullptr) {
        entry.name = withoutSymbolVersion(info.dli_sname);
        entry.offsetFromSmybol = lookupAddress - reinterpret_cast<uint64_t>(info.dli_saddr);
      }
    }
  }
  if (entry.name.empty())
    OnLookupError("symbol", pc);
  else
    entry.undName = entry.undFullName = demangle(entry.name);
  if (entry.lineFileName.empty())
    OnLookupError("source line", pc);
  if (entry.moduleName.empty())
    OnLookupError("module", pc);
}

std::string StackWalker::formatFrameLine(const CallstackEntry& entry) {
  std::string name = entry.name.empty() ? "(function-name not available)" : entry.name;
  if (!entry.undName.empty())
    name = entry.undName;
  if (!entry.undFullName.empty())
    name = entry.undFullName;
  char buffer[1024];
  int length;
  if (entry.lineFileName.empty()) {
    // Load addresses change with every start; the offset into the named module is what finds the code again.
    const bool known = !entry.moduleName.empty();
    const uint64_t address = known ? entry.offset - entry.baseOfImage : entry.offset;
    length = std::snprintf(buffer, sizeof buffer, "%016" PRIX64 " (%s): %s: %s\n", address,
                           known ? entry.moduleName.c_str() : "(module-name not available)",
                           "(filename not available)", name.c_str());
  } else {
    length = std::snprintf(buffer, sizeof buffer, "%s (%" PRIu32 "): %s\n", entry.lineFileName.c_str(),
                           entry.lineNumber, name.c_str());
  }
  if (length < 0)
    return {};
  if (static_cast<size_t>(length) >= sizeof buffer)
    buffer[sizeof buffer - 2] = '\n';  // cut, but every line still ends its line
  return buffer;
}

void StackWalker::OnCallstackEntry(CallstackEntryType type, const CallstackEntry& entry) {
  if (type == lastEntry || entry.offset == 0)
    return;
  m_lines.push_back(formatFrameLine(entry));
}

void StackWalker::OnLookupError(const char* what, uint64_t address) {
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, "ERROR: %s (Address: %016" PRIX64 ")\n", what, address);
  OnOutput(buffer);
}

void StackWalker::OnOutput(const char*) {}
