#pragma once

// The menu function "toggle_variant" flips it; the puzzle levels' connection rules read it. Starts set.
extern bool g_variantToggle;
