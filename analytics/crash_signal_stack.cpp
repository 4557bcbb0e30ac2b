#include "analytics/crash_signal_stack.h"

#include <csignal>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Owns one thread's alternate stack: a mapping whose lowest page is a guard, so running off the end of the
// alternate stack faults instead of overwriting the memory below it.
class SignalStack {
public:
  SignalStack() = default;
  SignalStack(const SignalStack&) = delete;
  SignalStack& operator=(const SignalStack&) = delete;

  ~SignalStack() {
    if (m_base == nullptr)
      return;
    stack_t disable{};
    disable.ss_flags = SS_DISABLE;
    sigaltstack(&disable, nullptr);
    munmap(m_base, m_size);
  }

  bool install() {
    if (m_base != nullptr)
      return true;
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0)
      return true;  // somebody else's alternate stack serves as well
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t size = kCrashSignalStackSize + page;
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
      return false;
    if (mprotect(base, page, PROT_NONE) != 0) {
      munmap(base, size);
      return false;
    }
    stack_t stack{};
    stack.ss_sp = static_cast<char*>(base) + page;
    stack.ss_size = kCrashSignalStackSize;
    if (sigaltstack(&stack, nullptr) != 0) {
      munmap(base, size);
      return false;
    }
    m_base = base;
    m_size = size;
    return true;
  }

private:
  void* m_base = nullptr;
  size_t m_size = 0;
};

}  // namespace

bool ensureCrashSignalStack() {
  thread_local SignalStack stack;
  return stack.install();
}

std::thread startThreadWithSignalStack(std::function<void()> body) {
  return std::thread([body = std::move(body)] {
    ensureCrashSignalStack();
    body();
  });
}
