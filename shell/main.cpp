// The program's entry: working folder, window size and options, the application loop, the maker's pages.
#include <unistd.h>

#include <string>
#include <vector>

#include "analytics/crash_handler.h"
#include "analytics/curl_global.h"
#include "app/ad_mode.h"
#include "app/app_settings.h"
#include "app/launch_options.h"
#include "app/update_check.h"
#include "framework/platform/CCEGLView.h"
#include "os/desktop_size.h"
#include "os/display_connection.h"
#include "os/url_opener.h"
#include "shell/AppDelegate.h"

int main(int argc, char** argv) {
  // Before any thread: the version check and the analytics client share libcurl's global state.
  Tracker::initCurlGlobal();

  // This is empty when no resources folder is found. enteredResources is then false, as it is when
  // chdir fails, and the program runs on in the folder it was started in.
  const std::string resources = resourcesFolderBesideExecutable();
  const bool enteredResources = !resources.empty() && ::chdir(resources.c_str()) == 0;

  os::connectToDisplay();
  int desktopWidth = 0, desktopHeight = 0;
  os::desktopSize(desktopWidth, desktopHeight);
  // The display is connected before its size is read. The desktop height goes into
  // parseLaunchOptions together with the whole argument list, program name included.
  const LaunchOptions options = parseLaunchOptions(std::vector<std::string>(argv, argv + argc), desktopHeight);
  setAdMode(options.adMode);

  int result = 0;
  {
    // The delegate lives inside this block, so it is destroyed before the shared view is purged
    // below.
    AppDelegate delegate;
    cocos2d::CCEGLView* view = cocos2d::CCEGLView::sharedOpenGLView();
    // Without a view, the program opens the cantrun page, undoes its setup in reverse order and
    // exits with 0.
    if (!view) {
      os::openUrl(makerPageUrl("cantrun.php"));
      os::disconnectFromDisplay();
      stopVersionCheck();
      Tracker::cleanupCurlGlobal();
      return 0;
    }
    view->setFrameSize(static_cast<float>(options.width), static_cast<float>(options.height));
    view->setWindowTitle(kGameTitle);
    // The quit hook points at requestQuit only while run() is going, and it is cleared before the
    // delegate is destroyed.
    setQuitRequestHook(requestQuit);
    result = delegate.run();
    setQuitRequestHook(nullptr);
    stopVersionCheck();
  }
  cocos2d::CCEGLView::purgeSharedOpenGLView();
  os::disconnectFromDisplay();
  Tracker::cleanupCurlGlobal();
  // This runs only after all teardown, and only when the resources folder was not entered.
  if (!enteredResources) os::openUrl(makerPageUrl("goto.php"));
  return result;
}
