/*
 * Tests the transfer of object pointers. Saving gives each object an id in order of first
 * appearance and writes its id, its class id and a block with its fields once. Later pointers to
 * the same object, and null pointers, are written as a bare id, with 00 for null. Loading creates
 * objects of registered classes through the registry and loads into an object the pointer already
 * holds if it has the stored class. It skips the block of an unknown class and resolves every
 * later id to the same pointer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/xfer/ClassRegistry.h"
#include "core/xfer/IXferObject.h"
#include "tests/core/xfer_test_support.h"

using namespace core::xfer;
using namespace xfer_test;

namespace {

// In the streams these ids appear low byte first, for example "44 33 22 11".
constexpr uint32_t kCounterClass = 0x11223344;
constexpr uint32_t kOtherClass = 0x55667788;

// Its block holds a single four-byte chunk, because xfer transfers only one int.
struct Counter : IXferObject {
  int value = 0;
  explicit Counter(int v = 0) : value(v) {}
  void xfer(VirtualBase& x) override { x.XferInt(value); }
  uint32_t ClassId() const override { return kCounterClass; }
};

// Starts at -5, so a test can see that nothing was loaded into it.
struct Other : IXferObject {
  int value = -5;
  void xfer(VirtualBase& x) override { x.XferInt(value); }
  uint32_t ClassId() const override { return kOtherClass; }
};

// Registers the counter class for one test and removes it again, so other tests see an empty registry.
class RegisteredCounter {
 public:
  RegisteredCounter() {
    ClassRegistry::Instance().Register(
        kCounterClass, []() -> std::unique_ptr<IXferObject> { return std::make_unique<Counter>(); });
  }
  // Runs even when an ASSERT ends the test early, so later tests never find the class registered.
  ~RegisteredCounter() { ClassRegistry::Instance().Unregister(kCounterClass); }
};

// Object 1 (a counter holding 42) twice, then null.
const char kTwiceThenNull[] = "05 01 44 33 22 11 F0 04 2A 00 00 00 F1 02 01 00";

}  // namespace

// The first pointer writes object 1 in full with 42 in its block. The chunk 02 01 00 then holds
// the repeat as id 1 and the null as 00.
TEST(ObjectPointer, SavesEachObjectOnce) {
  Counter counter(42);
  const Bytes saved = SaveBytes([&](VirtualBase& x) {
    IXferObject* first = &counter;
    IXferObject* again = &counter;
    IXferObject* none = nullptr;
    x.ObjectPointer(&first);
    x.ObjectPointer(&again);
    x.ObjectPointer(&none);
  });
  EXPECT_EQ(ToHex(saved), kTwiceThenNull);
}

// b appears first, so it gets id 1 and a gets id 2. The repeats become the chunk 02 01 02.
TEST(ObjectPointer, IdsFollowFirstAppearance) {
  Counter a(1), b(2);
  const Bytes saved = SaveBytes([&](VirtualBase& x) {
    IXferObject* pointers[] = {&b, &a, &b, &a};
    for (IXferObject*& p : pointers) x.ObjectPointer(&p);
  });
  EXPECT_EQ(ToHex(saved), "05 01 44 33 22 11 F0 04 02 00 00 00 F1 05 02 44 33 22 11 F0 04 01 00 00 00 F1 02 01 02");
}

// The null in the stream overwrites a pointer that held an object. owner takes the created counter
// so the test deletes it.
TEST(ObjectPointer, LoadCreatesRegisteredClassesAndKeepsIdentity) {
  RegisteredCounter registered;
  IXferObject* first = nullptr;
  IXferObject* again = nullptr;
  Counter stale;
  IXferObject* none = &stale;
  EXPECT_EQ(LoadBytes(Hex(kTwiceThenNull), ModeBlock,
                      [&](VirtualBase& x) {
                        x.ObjectPointer(&first);
                        x.ObjectPointer(&again);
                        x.ObjectPointer(&none);
                      }),
            "");
  std::unique_ptr<IXferObject> owner(first);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(again, first);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(static_cast<Counter*>(first)->value, 42);
}

// The unknown class's block is skipped and its pointer stays null. The reference to it also
// becomes null, replacing &held. The held counter of the stored class receives 7 in place.
TEST(ObjectPointer, UnknownClassIntoNullIsSkipped) {
  // Object 1 of an unknown class, then object 2 (a counter held by the caller), then references to both.
  const Bytes bytes = Hex("05 01 88 77 66 55 F0 04 09 00 00 00 F1 05 02 44 33 22 11 F0 04 07 00 00 00 F1 02 01 02");
  IXferObject* unknown = nullptr;
  Counter held;
  IXferObject* second = &held;
  IXferObject* refUnknown = &held;
  IXferObject* refSecond = nullptr;
  EXPECT_EQ(LoadBytes(bytes, ModeBlock,
                      [&](VirtualBase& x) {
                        x.ObjectPointer(&unknown);
                        x.ObjectPointer(&second);
                        x.ObjectPointer(&refUnknown);
                        x.ObjectPointer(&refSecond);
                      }),
            "");
  EXPECT_EQ(unknown, nullptr);
  EXPECT_EQ(second, &held);
  EXPECT_EQ(held.value, 7) << "a held object of the stored class loads in place";
  EXPECT_EQ(refUnknown, nullptr);
  EXPECT_EQ(refSecond, &held);
}

// The class mismatch is recorded as an error, and both the pointer and the held object keep their
// values.
TEST(ObjectPointer, HeldObjectOfAnotherClassIsNotLoadedInto) {
  Other other;
  IXferObject* pointer = &other;
  EXPECT_EQ(LoadBytes(Hex("05 01 44 33 22 11 F0 04 2A 00 00 00 F1"), ModeBlock,
                      [&](VirtualBase& x) { x.ObjectPointer(&pointer); }),
            "Object of class 0x11223344 cannot be loaded into an object of class 0x55667788");
  EXPECT_EQ(pointer, &other);
  EXPECT_EQ(other.value, -5);
}

// Whatever the damage, the pointer ends null. Tag 0x11 is the pointer's expected type, so a tagged
// null loads.
TEST(ObjectPointer, DamagedPointerStreams) {
  struct Case {
    const char* name;
    uint32_t flags;
    const char* bytes;
    const char* error;
  };
  const Case cases[] = {
      {"class id cut short", ModeBlock, "03 01 44 33", "Stream error: Read EOF"},
      {"unknown class without block mode", 0, "01 88 77 66 55", "Can't skip a block if we're loading without ModeBlock"},
      {"tag checked", ModeTags, "06 00", "Tag mismatch, written=6, expected=17"},
      {"tagged null", ModeTags, "11 00", ""},
      {"object block missing", ModeBlock, "05 01 88 77 66 55 04", "Expected BeginBlock but got 0x04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IXferObject* pointer = nullptr;
    EXPECT_EQ(LoadBytes(Hex(c.bytes), c.flags, [&](VirtualBase& x) { x.ObjectPointer(&pointer); }), c.error);
    EXPECT_EQ(pointer, nullptr);
  }
}
