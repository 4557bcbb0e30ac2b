#pragma once
// Closing the window ends the game at once, unless something that holds the player's unsaved work has set
// itself as the guard: the guard may then ask the player first. Quit signals never come this way.

// The holder of unsaved work (the level editor).
class IWindowCloseGuard {
 public:
  virtual ~IWindowCloseGuard() = default;
  // The player closes the window. True when the guard takes it over (it asks, and ends the game itself when
  // told to); false lets the game end now.
  virtual bool holdWindowClose() = 0;
};

// Sets the one guard (a later call replaces an earlier guard).
void setWindowCloseGuard(IWindowCloseGuard* guard);
// Clears the guard when it is this one.
void clearWindowCloseGuard(IWindowCloseGuard* guard);

// The window's close request: the guard's turn first, else the director ends.
void requestWindowClose();
