#pragma once

// The menu function "toggle_variant" flips it; the puzzle levels' connection rules read it. Starts set.
extern bool g_variantToggle;

// The label of a "toggle_variant" item for a state: [localization] "variant_alternative" or "variant_original"
// in the program's language, else the English text. Valid until game.ini is reloaded.
const char* variantLabel(bool alternative);
