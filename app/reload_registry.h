#pragma once
#include <set>

// Something that rebuilds itself when game.ini is reloaded at run time. Listeners are owned elsewhere and
// must be removed from the registry before they are destroyed.
class IOnReload {
 public:
  virtual void onReload() = 0;

 protected:
  ~IOnReload() = default;
};

// A listener that calls a plain function (for caches that are plain functions).
class StaticReloader : public IOnReload {
 public:
  explicit StaticReloader(void (*function)()) : function_(function) {}
  void onReload() override {
    if (function_) function_();
  }

 private:
  void (*function_)();
};

// Every registered listener, each once, ordered by address.
extern std::set<IOnReload*> g_reloadListeners;

void addReloadListener(IOnReload* listener);
void removeReloadListener(IOnReload* listener);

// Reloads game.ini, empties the texture and sound caches, then calls every listener once. Listeners may add
// or remove listeners meanwhile: one removed before its turn is not called, one added is called next time.
void reloadAll();
