#pragma once

#include <memory>

namespace core::stream {

// Root of every stream: holds the first failure as text. Streams never throw; the owner asks for the
// text after the calls it cares about.
class BinaryIOBase {
 public:
  BinaryIOBase() = default;
  BinaryIOBase(const BinaryIOBase&) = delete;
  BinaryIOBase& operator=(const BinaryIOBase&) = delete;
  virtual ~BinaryIOBase();

  // Keeps a copy of the text unless an error is already recorded: the first failure is the one worth reporting.
  void SetError(const char* text);
  // The recorded text, or null while nothing failed.
  const char* GetError() const { return error_.get(); }

 private:
  std::unique_ptr<char[]> error_;
};

}  // namespace core::stream
