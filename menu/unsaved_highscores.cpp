#include "menu/unsaved_highscores.h"

#include <map>

#include "app/data_folder.h"

namespace {

// Tables that could not be written, by the path of their file (the data folder may change, as in tests).
std::map<std::string, HighscoreTable> g_unsavedTables;

}  // namespace

HighscoreTable currentHighscoreTable(const std::string& name) {
  const auto unsaved = g_unsavedTables.find(getDataFolder() + name);
  return unsaved != g_unsavedTables.end() ? unsaved->second : readHighscoreTable(name);
}

bool storeHighscoreTable(const std::string& name, const HighscoreTable& table) {
  const std::string path = getDataFolder() + name;
  if (writeHighscoreTable(name, table)) {
    g_unsavedTables.erase(path);
    return true;
  }
  g_unsavedTables[path] = table;
  return false;
}
