/*
 * A level can be played when the ini store holds its section, or when a name that passes
 * isLevelFileName reads from the data folder.
 */
#include "game/level_catalogue.h"

#include "app/data_folder.h"
#include "app/ini_store.h"
#include "game/level_file.h"

bool levelExists(const std::string& name) {
  if (getIniStore().sections.count(name)) return true;
  std::string bytes;
  return isLevelFileName(name) && readDataFile(name, bytes);
}
