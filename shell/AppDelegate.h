#pragma once
// The game's application object: starts the services once the framework has launched, hooks every frame, and
// opens the game, highscore and level-chooser scenes that menu items name.

#include "app/menu_function.h"
#include "framework/platform/CCApplication.h"

class AppDelegate : public cocos2d::CCApplication, public IMenuFunction {
 public:
  AppDelegate();
  // Ends the audio engine and the analytics client.
  ~AppDelegate() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void frameUpdate(float dt) override;
  // Only while a quit request or an update reply waits, or the sound output is still running.
  bool frameUpdateNeeded() override;
  // Closing the window lets the window-close guard (the editor with unsaved work) ask first.
  void windowCloseRequested() override;

  bool executeFromMenu(MenuLayer* layer, const char* function) override;
  const char* getLabel(const char* function) override;

 protected:
  // A quit request (SIGINT, SIGTERM, SIGHUP) ends the run loop also while the window is minimised and no frame runs.
  bool quitRequested() override;
};

// Registers the delegate's menu functions: "game,*", "test_highscore_entry", "test_highscore", "run_test",
// "highscore,*", "choose_level", "toggle_variant".
void registerDelegateMenuFunctions(IMenuFunction* delegate);

// Asks the game to end at the next frame; safe to call from a signal handler (SIGINT, SIGTERM, SIGHUP).
void requestQuit(int signalNumber);

// True once a quit was requested and not yet carried out; clears the request.
bool takeQuitRequest();

// Shows the update prompt when the version check has found a newer version; true when the player chose to
// update (the game then ends).
bool promptForUpdate();
