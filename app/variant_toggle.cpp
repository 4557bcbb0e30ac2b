#include "app/variant_toggle.h"

bool g_variantToggle = true;
