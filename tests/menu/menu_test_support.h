#pragma once
// Fixtures of the menu tests: the program's game.ini store filled from a small text, boxes answered silently,
// and a private data folder for the sound setting.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ini_store.h"
#include "app/sound_setting.h"
#include "os/message_box.h"
#include "tests/foundation/test_support.h"

namespace menu_test {

// Replaces everything in the program's store by the entries of text (no language suffix).
inline void useIni(const std::string& text) {
  IniStore& store = getIniStore();
  store.sections.clear();
  store.languageSuffix.clear();
  store.beginFile();
  parseIni(text.data(), text.size(), store);
}

// Every menu test: its own data folder, notices recorded instead of shown, an empty store to start with.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    os::setMessageBoxHandler([this](const os::MessageBoxRequest& request) {
      boxes_.push_back(request.text);
      return false;
    });
    dataHome_ = std::make_unique<test_support::ScopedEnv>("XDG_DATA_HOME", dir_.path());
    sound_setting_detail::forgetForTests();
    useIni("");
  }
  void TearDown() override {
    useIni("");
    sound_setting_detail::forgetForTests();
    dataHome_.reset();
    os::setMessageBoxHandler(nullptr);
  }

  test_support::TempDir dir_;
  std::unique_ptr<test_support::ScopedEnv> dataHome_;
  std::vector<std::string> boxes_;
};

}  // namespace menu_test
