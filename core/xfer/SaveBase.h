#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/xfer/DebugStringTable.h"
#include "core/xfer/VirtualBase.h"

namespace core::xfer {

// The save half: owns the object map that gives objects their ids and, with ModeDebugStrings, the table of
// debug texts. Saving has no blocks to copy or skip.
class SaveBase : public VirtualBase {
 public:
  ~SaveBase() override;

  void CopyBlock(core::stream::BinaryReadWriteBase&) override {}
  void SkipBlock() override {}
  bool CheckCount(uint32_t) override { return true; }
  // Writes the data collected so far to the stream.
  virtual void FlushChunk() = 0;

  const DebugStringTable* GetDebugStrings() const { return debugStrings_.get(); }

 protected:
  SaveBase(uint32_t mode, uint32_t flags, core::stream::BinaryReadWriteBase& stream);

  // The object's id: known objects keep theirs, a new one gets the next (1, 2, 3 ... by first appearance).
  uint32_t ObjectId(const IXferObject* object, bool& isNew);

 private:
  std::unique_ptr<DebugStringTable> debugStrings_;
  std::map<const IXferObject*, uint32_t> objectIds_;
};

}  // namespace core::xfer
