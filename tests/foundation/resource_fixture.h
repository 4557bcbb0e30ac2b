#pragma once
// A test that reads resources: its own working folder for loose files, and a fixture file whose appended
// archive the file utilities search instead of the test program's.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/platform/CCFileUtils.h"
#include "test_support.h"

namespace test_support {

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_ = std::make_unique<ScopedCwd>(dir_.path());
    files()->setArchivePath(dir_ / "program");
    files()->setPopupNotify(true);
  }
  void TearDown() override {
    files()->setArchivePath("");
    files()->setPopupNotify(true);
    cwd_.reset();
  }
  static cocos2d::CCFileUtils* files() { return cocos2d::CCFileUtils::sharedFileUtils(); }
  // The archive behind some executable-like bytes, as the shipped program carries it.
  void archiveBytes(const std::string& zip) { writeFile(dir_ / "program", "\x7f" "ELF code" + zip); }
  void archive(const ZipBuilder& zip) { archiveBytes(zip.build()); }
  void loose(const std::string& name, const std::string& text) { writeFile(dir_ / name, text); }

  TempDir dir_;
  std::unique_ptr<ScopedCwd> cwd_;
};

}  // namespace test_support
