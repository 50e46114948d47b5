#include "datafolder.h"

#include "fileio.h"

dataPlace dataFolder(std::string_view exePath, std::string_view appData,
                     const std::function<bool(const std::string&)>& isFile) {
    // Both separators, as Windows takes either in a path.
    const size_t cut = exePath.find_last_of("\\/");
    if (cut != std::string_view::npos) {
        std::string dir(exePath.substr(0, cut + 1));
        if (isFile(dir + "Zeigwerk.ini")) return {dir, true};
    }
    return {std::string(appData) + pathSep + "Zeigwerk" + pathSep, false};
}
