// A tiny program that reads resources through the file utilities from its own appended archive.
// Prints "name:size:content" or "name:missing" per argument, and "box:title:text" per notice box.
// "--quiet" switches notices off for the following names.
#include <cstdio>
#include <cstring>
#include <memory>

#include "framework/platform/CCFileUtils.h"
#include "os/message_box.h"

int main(int argc, char** argv) {
  os::setMessageBoxHandler([](const os::MessageBoxRequest& r) {
    std::printf("box:%s:%s\n", r.title.c_str(), r.text.c_str());
    return false;
  });
  cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quiet") == 0) {
      files->setPopupNotify(false);
      continue;
    }
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(files->getFileData(argv[i], "rb", &size));
    if (data)
      std::printf("%s:%lu:%.*s\n", argv[i], size, static_cast<int>(size), reinterpret_cast<const char*>(data.get()));
    else
      std::printf("%s:missing\n", argv[i]);
  }
  return 0;
}
