// What the system tells the main window about power, the session and the
// network, turned into the fetch cycle's host events: a wake from sleep, the
// display going dark and lighting up (modern standby sends only that), the
// session locked and unlocked, an address or interface that came or went.
// Each registration may be missing on a system (Wine registers none of them
// in earnest): then that piece of news simply never comes.
#pragma once
#include <windows.h>

#include <optional>

#include "fetchcycle.h"

// Posted by the network watch, from a thread of the system's.
constexpr UINT msgNetChanged = WM_APP + 8;

// Asks for the news at the main window; sysNewsStop gives every
// registration back (at WM_DESTROY). The window must outlive the watch.
void sysNewsStart(HWND hwnd);
void sysNewsStop();

// The host event a message to the main window stands for, if any:
// WM_POWERBROADCAST (a resume, or a display state in its setting record),
// WM_WTSSESSION_CHANGE and msgNetChanged.
std::optional<hostEv> hostEventOf(UINT msg, WPARAM wp, LPARAM lp);
