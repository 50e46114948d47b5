// The folder picker through the shell's common item dialog.
#include "folderpick.h"

#include <shobjidl.h>

#include "winstr.h"

namespace {

// One owner per COM object: released with its holder.
template <class T>
struct comHeld {
    T* p = nullptr;
    comHeld() = default;
    comHeld(const comHeld&) = delete;
    comHeld& operator=(const comHeld&) = delete;
    ~comHeld() {
        if (p) p->Release();
    }
    void** out() { return reinterpret_cast<void**>(&p); }
};

// The shell's text, freed with its holder.
struct coText {
    PWSTR p = nullptr;
    ~coText() { CoTaskMemFree(p); }
};

}  // namespace

std::optional<std::string> pickFolder(HWND owner, const std::string& from) {
    comHeld<IFileOpenDialog> dlg;
    if (FAILED(CoCreateInstance(__uuidof(FileOpenDialog), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IFileOpenDialog),
                                dlg.out())))
        return std::nullopt;
    FILEOPENDIALOGOPTIONS o = 0;
    dlg.p->GetOptions(&o);
    dlg.p->SetOptions(o | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR);
    if (!from.empty()) {
        comHeld<IShellItem> at;
        if (SUCCEEDED(SHCreateItemFromParsingName(u16(from).c_str(), nullptr, __uuidof(IShellItem), at.out())))
            dlg.p->SetFolder(at.p);
    }
    if (dlg.p->Show(owner) != S_OK) return std::nullopt;  // cancelled, or it could not show
    comHeld<IShellItem> chosen;
    coText path;
    if (FAILED(dlg.p->GetResult(&chosen.p)) || FAILED(chosen.p->GetDisplayName(SIGDN_FILESYSPATH, &path.p)) || !path.p)
        return std::nullopt;
    return u8(path.p);
}
