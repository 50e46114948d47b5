// Where the Windows build's local time takes the user's zone from: the
// system's current zone, read at every conversion, or a stand-in a test
// changes between two conversions, as a user changes it in the settings
// while the program runs.
#pragma once
#include <windows.h>

using zoneSource = DWORD(WINAPI*)(DYNAMIC_TIME_ZONE_INFORMATION*);
// Sets the source (null: the system's again) and returns the one it replaces.
zoneSource setZoneSource(zoneSource s);
