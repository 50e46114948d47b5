// Taskbar button progress through the shell's taskbar list object.
#include "taskbar.h"

#include <objbase.h>
#include <shobjidl.h>

namespace {

ITaskbarList3* taskbar = nullptr;  // made once on the window thread, never released

}  // namespace

void taskbarInit() {
    if (taskbar) return;
    // The program's start has joined this thread to an apartment already
    // (S_FALSE here); the call stays for callers that did not, and nothing
    // here uninitialises.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ITaskbarList3* t = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                reinterpret_cast<void**>(&t))) ||
        !t)
        return;
    if (t->HrInit() == S_OK)
        taskbar = t;
    else
        t->Release();
}

bool taskbarReady() { return taskbar != nullptr; }

void taskbarProgress(HWND hwnd, int state, uint64_t completed, uint64_t total) {
    if (!taskbar) return;
    taskbar->SetProgressState(hwnd, TBPFLAG(state));
    if (state != tbpfNoProgress) taskbar->SetProgressValue(hwnd, completed, total);
}

void updateTaskbar(HWND hwndMain, const iconInput& in) {
    tbProgress p = taskbarFor(in);
    taskbarProgress(hwndMain, p.state, p.completed, p.total);
}
