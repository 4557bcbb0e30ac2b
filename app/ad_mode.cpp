/*
 * Holds the ad-mode flag; setAdMode only stores it.
 */
#include "app/ad_mode.h"

bool g_adMode = false;

void setAdMode(bool on) { g_adMode = on; }
