/*
 * Builds the maker's page links and finds the resources folder from the executable's location
 * rather than the working folder.
 */
#include "app/app_settings.h"

#include "app/update_check.h"
#include "os/executable_path.h"

#include <filesystem>

std::string makerPageUrl(const std::string& page) { return makerSiteUrl() + page + "?game=" + kGameIdentifier; }

std::string resourcesFolderBesideExecutable() {
  const std::string executable = os::executablePath();
  if (executable.empty()) return {};
  return (std::filesystem::path(executable).parent_path() / "resources").string();
}
