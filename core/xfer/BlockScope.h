#pragma once

namespace core::xfer {

// Opens a block now and closes it on every way out of the routine that holds it.
template <class Transfer>
class BasicBlockScope {
 public:
  explicit BasicBlockScope(Transfer& transfer) : transfer_(transfer) { transfer_.BeginBlock(); }
  ~BasicBlockScope() { transfer_.EndBlock(); }
  BasicBlockScope(const BasicBlockScope&) = delete;
  BasicBlockScope& operator=(const BasicBlockScope&) = delete;

 private:
  Transfer& transfer_;
};

}  // namespace core::xfer
