// Which addresses reach the browser, and how: xdg-open started without a shell, the address one argument.
#include "os/url_opener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/test_support.h"

namespace {

struct UrlCase {
  const char* url;
  bool openable;
};
// Prints only the address, so a failing row is named by its input.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class OpenableUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenableUrl, OnlyAbsoluteWebAddresses) { EXPECT_EQ(os::isOpenableUrl(GetParam().url), GetParam().openable); }

// Only http and https in any letter case with a host are accepted, even with shell characters in
// the path. Other schemes, a missing scheme or host, a leading dash, a space and control
// characters are refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenableUrl,
    ::testing::Values(UrlCase{"https://www.example.com/store/search?q=pub:Ostrevale", true},
                      UrlCase{"http://localhost:8080/goto.php?game=brelloquin_free", true},
                      UrlCase{"HTTPS://EXAMPLE.COM", true}, UrlCase{"https://example.com/a$(id)b;c|d", true},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"ftp://example.com/", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"mailto:someone@example.com", false},
                      UrlCase{"example.com", false}, UrlCase{"//example.com/x", false},
                      UrlCase{"https://", false}, UrlCase{"", false},
                      UrlCase{"-https://example.com", false}, UrlCase{"https://exa mple.com", false},
                      UrlCase{"https://example.com/\n", false}, UrlCase{"https://example.com/\x7f", false},
                      UrlCase{"/usr/bin/xterm", false}, UrlCase{"xterm", false}));

class OpenUrl : public ::testing::Test {
 protected:
  // Clears the handler so later tests reach the real launch path.
  void TearDown() override { os::setUrlOpenHandler(nullptr); }
};

TEST_F(OpenUrl, AcceptedAddressesGoToTheHandlerAndRefusedOnesNowhere) {
  std::vector<std::string> opened;
  os::setUrlOpenHandler([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_TRUE(os::openUrl("https://example.com/"));
  EXPECT_FALSE(os::openUrl("file:///etc/passwd"));
  // An address starting with a dash could be read by xdg-open as an option, so it must be refused
  // before the handler.
  EXPECT_FALSE(os::openUrl("--help"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/"}));
}

// A stand-in xdg-open on PATH writes its arguments into a pipe that the test reads with a time limit.
TEST_F(OpenUrl, StartsXdgOpenWithTheAddressAsItsOnlyArgument) {
  test_support::TempDir dir;
  const std::string fifo = dir / "args";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string script = dir / "xdg-open";
  {
    std::ofstream out(script);
    // The script writes the argument count and then each argument, each followed by '|'. So
    // "1|url|" proves one argument, passed verbatim.
    out << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << fifo << "'\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  test_support::ScopedEnv env("PATH", dir.path() + ":" + (path ? path : "/usr/bin:/bin"));
  test_support::ScopedCwd cwd(dir.path());

  // Opened non-blocking before the launch, so this open does not wait for a writer and the
  // script's open finds a reader.
  const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  const std::string url = "https://example.com/a?b=1&c=$(touch${IFS}pwned);d";
  ASSERT_TRUE(os::openUrl(url));

  std::string received;
  pollfd p{fd, POLLIN, 0};
  // Reads until the writer closes (read returns 0) or 10 seconds pass with no data.
  while (::poll(&p, 1, 10000) > 0) {
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    received.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  EXPECT_EQ(received, "1|" + url + "|");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

// With PATH holding only an empty folder, xdg-open cannot be found, and openUrl reports false.
TEST_F(OpenUrl, AMissingXdgOpenIsNoError) {
  test_support::TempDir dir;
  test_support::ScopedEnv env("PATH", dir.path());
  EXPECT_FALSE(os::openUrl("https://example.com/"));
}

}  // namespace
