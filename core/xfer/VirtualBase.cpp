/*
 * The fixed-size Value helpers forward to Value with the width in bytes: 1, 2 or 4.
 */
#include "core/xfer/VirtualBase.h"

namespace core::xfer {

VirtualBase::~VirtualBase() = default;

void VirtualBase::Value8(uint32_t type, void* data) { Value(type, data, 1); }

void VirtualBase::Value16(uint32_t type, void* data) { Value(type, data, 2); }

void VirtualBase::Value32(uint32_t type, void* data) { Value(type, data, 4); }

}  // namespace core::xfer
