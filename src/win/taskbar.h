// Progress on the main window's taskbar button, through ITaskbarList3. The
// list object is made once, on the first "TaskbarButtonCreated" message, and
// kept until the process ends; until then progress calls do nothing, and the
// main window sets the progress again when that message arrives. Every
// failure here is ignored: without the list object there is simply no progress.
#pragma once
#include <windows.h>

#include <cstdint>

#include "icon.h"

void taskbarInit();   // on "TaskbarButtonCreated"; a second call reuses the object
bool taskbarReady();  // the list object exists
void taskbarProgress(HWND hwnd, int state, uint64_t completed, uint64_t total);
void updateTaskbar(HWND hwndMain, const iconInput& in);
