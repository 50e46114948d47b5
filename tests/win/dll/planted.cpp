// A DLL that tests plant beside the test program, to see that the program's
// DLL search never reaches the folder of its exe.
#include <windows.h>

extern "C" __declspec(dllexport) int WINAPI zwPlanted() { return 42; }
