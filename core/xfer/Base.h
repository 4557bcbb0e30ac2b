#pragma once

#include <concepts>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <typeinfo>

#include "core/stream/BinaryReadWriteBase.h"
#include "core/xfer/BlockScope.h"
#include "core/xfer/Codes.h"
#include "core/xfer/ErrorText.h"

namespace core::xfer {

// A record that transfers itself: `void xfer(Transfer&)`.
template <class Record, class Transfer>
concept TransferableRecord = requires(Record& record, Transfer& transfer) { record.xfer(transfer); };

// The non-virtual front of every transfer object: the common fields and the typed functions that type routines
// call. `Interface` is the class that declares the virtual operations (VirtualBase); the typed functions reach
// them through it, so one routine per type serves saving and loading.
template <class Interface>
class Base {
 public:
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;

  bool IsLoading() const { return mode_ == 1 || mode_ == 5; }
  uint32_t GetMode() const { return mode_; }
  uint32_t GetFlags() const { return flags_; }
  core::stream::BinaryReadWriteBase& GetStream() const { return *stream_; }

  // The first failure's text, or null when nothing failed.
  const char* GetError() const { return error_[0] ? error_ : nullptr; }

  // Records a failure unless one is already recorded: the first one names the cause, later ones are noise.
  __attribute__((format(printf, 2, 3))) void SetError(const char* format, ...) {
    if (error_[0]) return;
    va_list args;
    va_start(args, format);
    FormatText(error_, sizeof error_, format, args);
    va_end(args);
    if (!error_[0]) std::strcpy(error_, "Xfer error");
  }

  Interface& XferInt(int& value) {
    static_assert(sizeof(int) == 4);
    self().Value32(TypeInt, &value);
    return self();
  }
  Interface& XferUInt(unsigned& value) {
    static_assert(sizeof(unsigned) == 4);
    self().Value32(TypeUInt, &value);
    return self();
  }
  Interface& XferType10(float& value) {
    static_assert(sizeof(float) == 4);
    self().Value32(TypeFloat, &value);
    return self();
  }
  Interface& XferCount(unsigned& value) {
    self().VarInt(TypeCount, &value, 4);
    return self();
  }
  Interface& XferVarInt(int& value) {
    self().VarInt(TypeVarInt, &value, 4);
    return self();
  }
  Interface& XferBytes(void* data, uint32_t size) {
    self().Bytes(data, size);
    return self();
  }
  template <class T>
  Interface& XferValue8(uint32_t type, T& value) {
    static_assert(sizeof(T) == 1);
    self().Value8(type, &value);
    return self();
  }
  template <class T>
  Interface& XferValue32(uint32_t type, T& value) {
    static_assert(sizeof(T) == 4);
    self().Value32(type, &value);
    return self();
  }

  // Without ModeVersions both sides see `max`; with it the saver writes max and the loader reads the stored byte.
  uint8_t XferVersion(uint8_t& version, uint8_t max) {
    version = max;
    if (flags_ & ModeVersions) self().Value8(TypeVersion, &version);
    if (version > max) SetError("Found version %d (max known is %d)", version, max);
    return version;
  }

  __attribute__((format(printf, 2, 3))) void DebugText(const char* format, ...) {
    if (!(flags_ & ModeDebugStrings)) return;
    char text[256];
    va_list args;
    va_start(args, format);
    FormatText(text, sizeof text, format, args);
    va_end(args);
    self().DebugString(text);
  }

  // A contiguous sequence of one-byte elements (a string): its length, then its bytes.
  template <class Sequence>
  Interface& XferSequence(Sequence& sequence) {
    static_assert(sizeof(typename Sequence::value_type) == 1);
    uint32_t length = static_cast<uint32_t>(sequence.size());
    XferUInt(length);
    // A changed length also counts as loading, so a loader built with a save mode cannot read past the
    // sequence's end.
    if (IsLoading() || length != sequence.size()) {
      if (GetError() || !self().CheckCount(length)) return self();
      sequence.resize(length);
    }
    if (length > 0) XferBytes(sequence.data(), length);
    return self();
  }

  // A block holding the element count and the elements, front to back.
  template <class T, class Allocator>
  Interface& XferDeque(std::deque<T, Allocator>& queue) {
    BasicBlockScope<Interface> scope(self());
    DebugText("<deque:%s>", typeid(T).name());
    uint32_t count = static_cast<uint32_t>(queue.size());
    XferCount(count);
    if (IsLoading()) {
      if (GetError() || !self().CheckCount(count)) return self();
      queue.resize(count);
    }
    for (T& element : queue) {
      if (GetError()) break;
      XferElement(element);
    }
    DebugText("</deque:%s>", typeid(T).name());
    return self();
  }

  // Each element in index order; no count and no block.
  template <class T, size_t N>
  Interface& XferArray(T (&array)[N]) {
    DebugText("<%s[%d]>", typeid(T).name(), static_cast<int>(N));
    for (T& element : array) XferElement(element);
    DebugText("</%s[%d]>", typeid(T).name(), static_cast<int>(N));
    return self();
  }

  // A record through its own routine, between two labels; no block.
  template <class Record>
  Interface& XferObject(Record& record) {
    DebugText("<%s>", typeid(Record).name());
    record.xfer(self());
    DebugText("</%s>", typeid(Record).name());
    return self();
  }

  // One element of a container: plain numbers directly, records through XferObject.
  template <class T>
  Interface& XferElement(T& element) {
    if constexpr (std::same_as<T, int>) return XferInt(element);
    else if constexpr (std::same_as<T, unsigned>) return XferUInt(element);
    else if constexpr (std::same_as<T, float>) return XferType10(element);
    else {
      static_assert(TransferableRecord<T, Interface>, "element needs a transfer routine");
      return XferObject(element);
    }
  }

 protected:
  // Flag 2 (debug texts) always brings flag 1 (tags).
  Base(uint32_t mode, uint32_t flags, core::stream::BinaryReadWriteBase& stream)
      : mode_(mode), flags_(flags & ModeDebugStrings ? flags | ModeTags : flags), stream_(&stream) {}
  ~Base() = default;

  Interface& self() { return static_cast<Interface&>(*this); }

  uint32_t mode_;
  uint32_t flags_;
  char error_[kErrorTextSize] = {};
  core::stream::BinaryReadWriteBase* stream_;
};

}  // namespace core::xfer
