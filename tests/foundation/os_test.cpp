// The os/ stand-ins that the other foundation tests do not already cover.
#include <gtest/gtest.h>

#include <string>

#include "os/executable_path.h"
#include "os/message_box.h"
#include "test_support.h"

namespace {

// The path must be absolute and contain the test program's name; it is streamed into the failure
// message so that the value actually returned shows in the log.
TEST(ExecutablePath, IsThisTestProgram) {
  const std::string path = os::executablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_NE(path.find("foundation_os_test"), std::string::npos) << path;
}

// The recorder answers true, so the question's true result comes from the handler. Both requests
// are kept in call order: the plain notice with yesNo false, the question with yesNo true.
TEST(MessageBox, HandlerSeesNoticesAndAnswersQuestions) {
  test_support::BoxRecorder yes(true);
  os::showMessageBox("Notification", "text");
  EXPECT_TRUE(os::askYesNo("Update", "New version?"));
  ASSERT_EQ(yes.boxes.size(), 2u);
  EXPECT_EQ(yes.boxes[0].title, "Notification");
  EXPECT_EQ(yes.boxes[0].text, "text");
  EXPECT_FALSE(yes.boxes[0].yesNo);
  EXPECT_TRUE(yes.boxes[1].yesNo);
}

// With the handler cleared to null, the test expects each box as a "title: text" line on stderr
// and the question answered false.
TEST(MessageBox, WithoutHandlerOrScreenGoesToStderrAndAnswersNo) {
  os::setMessageBoxHandler(nullptr);
  ::testing::internal::CaptureStderr();
  os::showMessageBox("Notification", "Get data from file(x) failed!");
  const bool answer = os::askYesNo("Update", "Quit?");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(answer);
  EXPECT_NE(err.find("Notification: Get data from file(x) failed!"), std::string::npos) << err;
  EXPECT_NE(err.find("Update: Quit?"), std::string::npos) << err;
}

}  // namespace
