// Entry point of Zeigwerk.exe. Start-up grows here with the main window.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return 0;
}
