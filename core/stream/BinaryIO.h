#pragma once

namespace core::stream {

// Joins a stream interface to the root class; it adds nothing but keeps the class tree the streams share.
template <class Interface, class Root>
class BinaryIO : public Root {
 public:
  ~BinaryIO() override = default;
};

}  // namespace core::stream
