// Where the program keeps what it writes (settings, history): the folder of
// the exe when a "Zeigwerk.ini" lies beside it, so that a copy on a USB
// stick or in a portable install carries its settings along and leaves
// nothing in the profile; otherwise the user's "%APPDATA%\Zeigwerk\".
#pragma once
#include <functional>
#include <string>
#include <string_view>

struct dataPlace {
    std::string dir;        // ends with the folder separator
    bool portable = false;  // beside the exe; the folder exists already
};

// exePath is the program's own full path, appData the environment's APPDATA
// (empty when unset); isFile answers whether a path names an existing file.
dataPlace dataFolder(std::string_view exePath, std::string_view appData,
                     const std::function<bool(const std::string&)>& isFile);
