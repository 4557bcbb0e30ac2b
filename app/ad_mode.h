#pragma once

// The command line's "-ad": the scenes leave room for a banner and the menus show their "banner_click" item.
// Set once by main before any scene exists.
extern bool g_adMode;
void setAdMode(bool on);
