// Profiles: one Claude account per profile, side by side. A profile is a
// name given on the command line ("--profile NAME") and a data folder of its
// own inside the usual one; its single-instance mutex, the tag its main
// window carries for a second start to find it, its autostart value and its
// window titles all follow from the name. The default profile has no name
// and is the program exactly as it always was. Pure: the Windows layer makes
// the folders, the mutex and the windows.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "lang.h"

// The command line after the program's own path.
struct startArgs {
    bool autostart = false;  // "--autostart", exactly
    std::string profile;     // empty: the default profile
    // "--profile" with a name the rule refuses, or with none: nothing may be
    // started or created. given is what came after the switch.
    bool refused = false;
    std::string given;
};
// Arguments as UTF-8. "--profile" takes the next argument as the name; given
// more than once, the last counts. Other arguments are ignored.
startArgs parseArgs(const std::vector<std::string>& args);

// The name rule: 1 to 32 characters, each a letter (A-Z, a-z and the
// letters of Latin-1, such as ä, é, ß), a digit, a space, "-" or "_"; no
// space at either end; none of the names Windows keeps for devices (CON,
// PRN, AUX, NUL, COM1-COM9, LPT1-LPT9) in any letter case. So a name is
// always one folder name, never a path, and never needs quoting but for its
// spaces.
bool profileNameOK(std::string_view name);
// The rule as a user reads it, where a name was refused.
inline constexpr txt<0> profileRule =
    "Ein Profilname hat 1 bis 32 Zeichen: Buchstaben, Ziffern, Leerzeichen, \u201e-\u201c und \u201e_\u201c, ohne "
    "Leerzeichen am Anfang oder Ende. Die Ger\u00e4tenamen von Windows (CON, PRN, AUX, NUL, COM1 bis COM9, LPT1 bis "
    "LPT9) gehen nicht.";

// The name in one letter case, each character outside a-z, 0-9 and "-" as
// "_" and two hex digits: names that differ only in letter case give the same
// key, as their folders are the same on Windows; different names never do.
// "" for the default profile. Only for names the rule takes.
std::string profileKey(std::string_view name);

// The profile's data folder: dataDir + "Profile\NAME\" (the platform's
// separator), dataDir itself for the default. dataDir ends with a separator.
std::string profileDir(std::string_view dataDir, std::string_view name);
// "Local\ZeigwerkMutex", and for a named profile "Local\ZeigwerkMutex." + key.
std::string profileMutex(std::string_view name);
// The name of the window property the main window carries, so that a second
// start of the same profile raises that profile's window and no other.
std::string profileWindowTag(std::string_view name);
// A window's title with the profile's name after it ("… · NAME"); the title
// alone for the default.
std::string profileTitle(std::string_view title, std::string_view name);

// The autostart value's name under the Run key: "Zeigwerk", and "Zeigwerk
// NAME" for a named profile, so that each profile starts with Windows or not
// on its own.
std::string runValueName(std::string_view profile);
// Its command line: the exe quoted, "--autostart", and for a named profile
// "--profile" with the name quoted (the name rule leaves no quote in it).
std::string runCommand(std::string_view exe, std::string_view profile);
// The command line that starts a named profile's copy: the exe and
// "--profile" with the name, both quoted.
std::string startCommand(std::string_view exe, std::string_view profile);
