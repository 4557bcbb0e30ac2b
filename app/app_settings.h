#pragma once
#include <string>

// Fixed facts of the game and the settings that tests or packagers may change through the environment.

// The game's identifier on the maker's web site and in the data folder's name.
inline constexpr const char* kGameIdentifier = "brelloquin_free";

// The window title.
inline constexpr const char* kGameTitle = "Brelloquin";

// A page of the maker's web site about this game: the site (BRELLOQUIN_SITE, else the built-in one) followed by
// page + "?game=brelloquin_free", e.g. "cantrun.php" when no window can be made.
std::string makerPageUrl(const std::string& page);

// The folder "resources" beside the executable (never the working folder, so starting the game from an
// untrusted folder loads nothing from it). Empty when the executable's path is unknown.
std::string resourcesFolderBesideExecutable();
