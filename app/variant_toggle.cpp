/*
 * Holds the variant flag and picks either state's label from the ini store's localization section,
 * with English fallbacks.
 */
#include "app/variant_toggle.h"

#include "app/ini_store.h"

bool g_variantToggle = true;

const char* variantLabel(bool alternative) {
  return alternative ? getIniValue("localization", "variant_alternative", 0, "V: Alternative")
                     : getIniValue("localization", "variant_original", 0, "V: Original");
}
