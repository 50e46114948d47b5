// The program-wide values of the Windows layer.
#include "app.h"

bool autostarted = false;
std::string profileName;
std::string dataDir, iniPath;
UINT msgTaskbarCreated = 0;
UINT msgShellRestarted = 0;
HWND hwndMain = nullptr;
std::vector<sample> localHist;
appIcons icons;
trayIcon tray;
