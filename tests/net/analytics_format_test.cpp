// Pure pieces of the analytics client: escaping, dates, timers, reply reading and the queue file.
#include "analytics/escape.h"
#include "analytics/http_request.h"
#include "analytics/queue_file.h"
#include "analytics/timer.h"
#include "analytics/tracker_response.h"
#include "analytics/tracker_settings.h"
#include "tests/foundation/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

namespace {

// The cases pin down the list: letters, digits, '-', '_' and '.' stay; '~' becomes '-'; '%' itself
// is escaped, so "%20" turns into "%2520"; and an empty string stays empty.
TEST(EscapeValue, RewritesByTheFixedList) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain-text_1.2", "plain-text_1.2"},
      {"a b", "a%20b"},
      {"100%", "100%25"},
      {"~", "-"},
      {"a/b:c", "a%2Fb%3Ac"},
      {";?#&=+$,<>", "%3B%3F%23%26%3D%2B%24%2C%3C%3E"},
      {"%20", "%2520"},
      {"2025-Dec-12 18:05:06", "2025-Dec-12%2018%3A05%3A06"},
      {"", ""},
  };
  // Each case is escaped in place on a copy, and the input is printed when a case fails.
  for (const Case& c : cases) {
    std::string text = c.in;
    Tracker::escapeValue(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

// Unlike escapeValue, '~' is encoded as %7E here, and every byte of a multi-byte UTF-8 character
// is encoded on its own, in uppercase hex.
TEST(PercentEncode, KeepsUnreservedOnly) {
  EXPECT_EQ(Tracker::percentEncode("menu_intro"), "menu_intro");
  EXPECT_EQ(Tracker::percentEncode("a b&c=d#e?f"), "a%20b%26c%3Dd%23e%3Ff");
  EXPECT_EQ(Tracker::percentEncode("x~y/z"), "x%7Ey%2Fz");
  EXPECT_EQ(Tracker::percentEncode("\xC3\xA4"), "%C3%A4");
  EXPECT_EQ(Tracker::percentEncode(""), "");
}

TEST(SimpleDate, BoostSimpleStringInUtc) {
  // Seconds since the epoch, formatted in UTC as year-Mon-day hours:minutes:seconds.
  EXPECT_EQ(Tracker::simpleDateString(1765562706), "2025-Dec-12 18:05:06");
  EXPECT_EQ(Tracker::simpleDateString(0), "1970-Jan-01 00:00:00");
}

// A GUID must be exactly 16 lowercase hex digits, so uppercase, 15 or 17 characters, 'g' and empty
// all fail. A domain is a host with an optional numeric port; a path, a blank, an empty or
// out-of-range port, user info, a leading dot or letters in the port all fail.
TEST(Settings, GuidAndDomainForms) {
  EXPECT_TRUE(Tracker::isValidGuid("0123456789abcdef"));
  for (const char* bad : {"0123456789ABCDEF", "0123456789abcde", "0123456789abcdef0", "0123456789abcdeg", ""}) {
    EXPECT_FALSE(Tracker::isValidGuid(bad)) << bad;
  }
  for (const char* good : {"localhost:8080", "tracker.example.org", "a-b.c"}) {
    EXPECT_TRUE(Tracker::isValidDomain(good)) << good;
  }
  for (const char* bad : {"", "evil.org/path", "a b", "host:", "host:99999", "user@host", ".x", "h:80a"}) {
    EXPECT_FALSE(Tracker::isValidDomain(bad)) << bad;
  }
}

struct CountingOwner : Tracker::CTimerOwner {
  int fired = 0;
  void PlayTimer(Tracker::CTimer*) override { ++fired; }
};

// A timer fires once every elapsed part reaches its target. For "parts compared one by one", 70 s
// gives 1 minute and 10 seconds; the 10 seconds are short of 30, so it fires only after two more
// 10 s steps bring them to 30. For "one minute", it fires on the sixth 10 s step. "single shot"
// fires on the first step and then never again.
TEST(Timer, FiresWhenEachPartReachesItsTarget) {
  struct Case {
    const char* name;
    int minutes;
    float seconds;
    bool repeat;
    std::vector<float> steps;
    std::vector<int> firedAfter;  // count after each step
  } cases[] = {
      {"one minute", 1, 0.0f, false, {10, 10, 10, 10, 10, 10, 10, 10}, {0, 0, 0, 0, 0, 1, 1, 1}},
      {"repeat 30 s", 0, 30.0f, true, {10, 10, 10, 10, 10, 10, 10}, {0, 0, 1, 1, 1, 2, 2}},
      {"parts compared one by one", 0, 30.0f, false, {70, 10, 10}, {0, 0, 1}},
      {"single shot stays fired", 0, 5.0f, false, {10, 10, 10}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    CountingOwner owner;
    Tracker::CTimer timer;
    // CallOwner forwards each firing to the owner's PlayTimer, which is how CountingOwner counts.
    timer.Setup(&owner, &Tracker::CTimer::CallOwner, c.minutes, c.seconds, c.repeat);
    Tracker::CTimerManager manager;
    manager.Add(&timer);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      manager.Update(c.steps[i]);
      EXPECT_EQ(owner.fired, c.firedAfter[i]) << c.name << " step " << i;
    }
  }
}

TEST(Timer, LongStepFoldsIntoHours) {
  CountingOwner owner;
  Tracker::CTimer timer;
  timer.Setup(&owner, &Tracker::CTimer::CallOwner, 0, 30.0f, true);
  timer.Advance(3 * 3600.0f + 125.0f);  // a suspend of three hours: 180 minutes must not wrap an 8-bit field
  EXPECT_EQ(owner.fired, 0);            // seconds part 5 < 30
  EXPECT_EQ(timer.elapsedHours(), 3);
  EXPECT_EQ(timer.elapsedMinutes(), 2);
  // The seconds part goes from 5 to 35, reaching the 30 s target, so the timer fires and, since it
  // repeats, resets its elapsed parts.
  timer.Advance(30.0f);
  EXPECT_EQ(owner.fired, 1);
  EXPECT_EQ(timer.elapsedHours(), 0);  // repeat starts again from zero
}

// Removing a timer that is not active does nothing. A removed timer is still advanced by the next
// Update before it is dropped, as the second firing shows.
TEST(TimerManager, AddsBeforeAndRemovesAfterAdvancing) {
  CountingOwner owner;
  Tracker::CTimer a, b;
  a.Setup(&owner, &Tracker::CTimer::CallOwner, 0, 1.0f, true);
  b.Setup(&owner, &Tracker::CTimer::CallOwner, 0, 1.0f, true);
  Tracker::CTimerManager manager;
  manager.Add(&a);
  manager.Remove(&b);  // not active: nothing happens
  manager.Update(1.0f);
  EXPECT_EQ(manager.ActiveCount(), 1u);
  EXPECT_EQ(owner.fired, 1);
  manager.Remove(&a);
  manager.Update(1.0f);  // still advanced this once, then dropped
  EXPECT_EQ(owner.fired, 2);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

// Success needs a Done transfer, HTTP 200, and either an empty body or a JSON object whose Status
// is exactly the integer 1. An integral ErrorCode is copied, but on failure a missing or zero code
// becomes 1. A Status or code that is not an integer, or is out of range, also gives failure with
// code 1. dataSize counts the elements of an array or object Data, and is 0 for anything else.
TEST(Reply, ReadAsTheServiceMeansIt) {
  using Tracker::TransferStatus;
  struct Case {
    const char* name;
    TransferStatus status;
    long http;
    std::string body;
    bool success;
    int errorCode;
    unsigned dataSize;
  } cases[] = {
      {"empty 200", TransferStatus::Done, 200, "", true, 0, 0},
      {"status 1 without code", TransferStatus::Done, 200, R"({"Status":1})", true, 0, 0},
      {"status 1 with code", TransferStatus::Done, 200, R"({"Status":1,"ErrorCode":7})", true, 7, 0},
      {"status 0 code 105", TransferStatus::Done, 200, R"({"Status":0,"ErrorCode":105})", false, 105, 0},
      {"status 0 code 0", TransferStatus::Done, 200, R"({"Status":0,"ErrorCode":0})", false, 1, 0},
      {"status 0 no code", TransferStatus::Done, 200, R"({"Status":0})", false, 1, 0},
      {"no status, code 9", TransferStatus::Done, 200, R"({"ErrorCode":9})", false, 9, 0},
      {"data array", TransferStatus::Done, 200, R"({"Status":1,"Data":[1,2,3]})", true, 0, 3},
      {"data object", TransferStatus::Done, 200, R"({"Status":1,"Data":{"a":1,"b":2}})", true, 0, 2},
      {"data number", TransferStatus::Done, 200, R"({"Status":1,"Data":5})", true, 0, 0},
      {"not json", TransferStatus::Done, 200, "<html>oops</html>", false, 1, 0},
      {"array root", TransferStatus::Done, 200, "[1,2]", false, 1, 0},
      {"number root", TransferStatus::Done, 200, "1", false, 1, 0},
      {"string status", TransferStatus::Done, 200, R"({"Status":"1"})", false, 1, 0},
      {"object status", TransferStatus::Done, 200, R"({"Status":{},"ErrorCode":[]})", false, 1, 0},
      {"huge status", TransferStatus::Done, 200, R"({"Status":1e300,"ErrorCode":99999999999})", false, 1, 0},
      {"fraction status", TransferStatus::Done, 200, R"({"Status":1.5})", false, 1, 0},
      {"truncated", TransferStatus::Done, 200, R"({"Status":1,"Data":[)", false, 1, 0},
      {"500 empty", TransferStatus::Done, 500, "", false, 1, 0},
      {"500 with success body", TransferStatus::Done, 500, R"({"Status":1})", false, 1, 0},
      {"301 empty", TransferStatus::Done, 301, "", false, 1, 0},
      {"transfer failed", TransferStatus::Failed, 0, "", false, 1, 0},
      {"no handle", TransferStatus::NoHandle, 0, "", false, 1, 0},
  };
  for (const Case& c : cases) {
    auto response = Tracker::buildResponse(c.status, c.http, c.body);
    EXPECT_EQ(response->success, c.success) << c.name;
    EXPECT_EQ(response->errorCode, c.errorCode) << c.name;
    EXPECT_EQ(response->dataSize, c.dataSize) << c.name;
    // Data is left null whenever the reply counts as a failure.
    if (!c.success) {
      EXPECT_TRUE(response->data.isNull()) << c.name;
    }
  }
}

TEST(Reply, DeepNestingIsRefusedNotRecursedInto) {
  // 100000 nested arrays are refused with code 1 rather than parsed, while 20 levels are accepted,
  // so the depth limit lies between them.
  std::string deep = R"({"Status":1,"Data":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  auto response = Tracker::buildResponse(Tracker::TransferStatus::Done, 200, deep);
  EXPECT_FALSE(response->success);
  EXPECT_EQ(response->errorCode, 1);
  std::string shallow = R"({"Status":1,"Data":)" + std::string(20, '[') + std::string(20, ']') + "}";
  EXPECT_TRUE(Tracker::buildResponse(Tracker::TransferStatus::Done, 200, shallow)->success);
}

// Each call appends size times count bytes while they fit in cap. Here 5 and then 5 fill the
// 10-byte cap exactly, and the next byte is refused by returning 0, which aborts the transfer and
// leaves the buffer unchanged.
TEST(WriteCallback, KeepsPiecesInOrderUpToItsCap) {
  Tracker::ReplyBuffer buffer;
  buffer.cap = 10;
  char first[] = "{\"Sta";
  char second[] = "tus\":1}";
  EXPECT_EQ(Tracker::writeCallback(first, 1, 5, &buffer), 5u);
  EXPECT_EQ(Tracker::writeCallback(second, 1, 5, &buffer), 5u);
  EXPECT_EQ(buffer.data, "{\"Status\":");
  EXPECT_EQ(Tracker::writeCallback(second, 1, 1, &buffer), 0u);  // past the cap: the transfer is aborted
  EXPECT_EQ(buffer.data.size(), 10u);
  EXPECT_STREQ(buffer.data.c_str(), "{\"Status\":");
}

// Only lines ended by '\n' count. Any line holding a blank, tab, control byte, carriage return or
// byte of 0x80 or above is dropped whole. An empty line is kept. A line of exactly
// kMaxResendLineBytes survives, but one byte more drops it.
TEST(QueueFile, OnlyCompletePrintableLinesAreResent) {
  std::string longLine(Tracker::kMaxResendLineBytes, 'x');
  std::string tooLong(Tracker::kMaxResendLineBytes + 1, 'x');
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"two lines", "v/1&date=a\nt/y1&date=b\n", {"v/1&date=a", "t/y1&date=b"}},
      {"empty line kept", "\nv/1\n", {"", "v/1"}},
      {"unterminated last line", "v/1\nt/y", {"v/1"}},
      {"blank inside", "v/1 x\nok\n", {"ok"}},
      {"control and high bytes", "a\tb\nc\x01\nd\xC3\xA4\ne\r\nf\n", {"f"}},
      {"length cap", longLine + "\n" + tooLong + "\n", {longLine}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tracker::parseQueueFile(c.content), c.lines) << c.name;
}

// The first write after halfWritten is cleared takes half of what it is given; every write after it finds the
// disk full.
std::atomic<bool> halfWritten{false};
// The exchange makes only the first call after a reset take the short-write path.
ssize_t halfThenDiskFull(int fd, const void* data, size_t count) {
  if (!halfWritten.exchange(true)) return ::write(fd, data, count / 2);
  errno = ENOSPC;
  return -1;
}

// If half of "t/y1&date=b" stayed in the file without its newline, the next append would join it
// to "c/x/y&date=c" into one line, so parsing to just the two whole lines shows the fragment is
// gone.
TEST(QueueFile, ALineTheDiskCouldNotTakeWholeLeavesNothingOfItBehind) {
  test_support::TempDir dir;
  const std::string path = dir / Tracker::kQueueFileName;
  Tracker::QueueLockWait wait;
  const auto append = [&path, &wait](const std::string& text) {
    return Tracker::appendQueueLine(path, [&text]() -> const std::string& { return text; }, wait);
  };
  ASSERT_EQ(append("v/1&date=a"), Tracker::QueueAppend::Written);
  halfWritten = false;
  // The write hook is swapped in for this one append and restored right after it, so the third
  // append writes normally.
  os::setWriteCallForTests(&halfThenDiskFull);
  EXPECT_EQ(append("t/y1&date=b"), Tracker::QueueAppend::Failed);
  os::setWriteCallForTests(nullptr);
  ASSERT_EQ(append("c/x/y&date=c"), Tracker::QueueAppend::Written);
  EXPECT_EQ(Tracker::parseQueueFile(test_support::readFile(path).value_or("")),
            (std::vector<std::string>{"v/1&date=a", "c/x/y&date=c"}));
}

}  // namespace
