// The live option values of the settings file's section "Optionen", their
// keys, defaults and load-time normalisation. One table spells every key
// once; loading, the options panel's save and setOnTop all go through it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lang.h"

inline constexpr const char* haDefaultURL = "http://homeassistant.local:8123";
inline constexpr const char* secOptions = "Optionen";
// What the notifications announced for the current session window, so that
// none repeats after a restart: key "Session", "<reset, Unix seconds>,<thresholds>".
inline constexpr const char* secAnnounced = "Gemeldet";
inline constexpr const char* keyAnnouncedSession = "Session";

// Section "Update": the release check's stored state, read by updLoad and
// written by updApply. Every value is absent or empty until a check has run.
inline constexpr const char* secUpdate = "Update";
inline constexpr const char* keyLastCheck = "Zuletzt";  // Unix seconds; 0 or less: none
inline constexpr const char* keyLatest = "Neueste";     // the newest release's version
inline constexpr const char* keyLatestPage = "Seite";   // and its page

// Owned by the window thread; background tasks get copies of what they need.
struct options {
    int intervalMin = 5;    // minutes between fetches: 2, 5, 10 or 15
    int iconMode = 0;       // 0 session, 1 week, 2 both
    bool taskbarOn = true;  // progress on the taskbar button
    bool onTop = false;
    bool startMin = true;   // minimised when started with "--autostart"
    int sourceOpt = 0;      // 0 Claude Code, 1 own token, 2 Home Assistant
    bool ownSource = false; // sourceOpt == 1
    std::string haURL = haDefaultURL;
    std::string haTokenStored;   // protected form
    std::string ownTokenStored;  // protected form
    std::string model = "claude-haiku-4-5";
    bool compactOpt = true;
    bool popupOn = false;
    int hideMin = 5;  // 0 = never minimise again
    bool updAuto = true;
    bool notifyOn = true;  // notifications at 80 %, 95 % and the limit
    int design = 0;        // 0 "dunkel", 1 "hell", 2 "system" (Windows' app mode)
    lang language = lang::de;  // "de" or "en"
    // Claude Code's folder whose login the source "Claude Code" reads, so
    // that each profile can read another account's; empty: the folder
    // Claude Code itself uses (CLAUDE_CONFIG_DIR, else the user's .claude).
    std::string claudeConfigDir;
};

extern options opt;

inline bool haSource(const options& o) { return o.sourceOpt == 2; }

// Whether the windows are drawn light: "hell", or "system" while Windows'
// app mode is light. appsUseLight is the registry's AppsUseLightTheme, none
// when the value is missing, which Windows treats as light.
bool lightWanted(const options& o, const std::optional<uint32_t>& appsUseLight);

// The rows of the settings table, in the order of loading.
enum optId {
    optInterval,   // "IntervallMin"
    optIcon,       // "IconModus"
    optTaskbar,    // "Taskleiste"
    optOnTop,      // "Vordergrund"
    optStartMin,   // "AutostartMinimiert"
    optSource,     // "Quelle"
    optHAURL,      // "HAUrl"
    optHAToken,    // "HAToken"
    optToken,      // "Token"
    optModel,      // "Modell"
    optCompact,    // "Kompakt"
    optPopup,      // "Einblenden"
    optHideMin,    // "EinblendenMin"
    optUpdAuto,    // "UpdateAuto"
    optNotify,     // "Hinweise"
    optDesign,     // "Design"
    optLanguage,   // "Sprache"
    optConfigDir,  // "ClaudeConfigDir"
    optCount
};

const char* optKey(optId id);

std::string b01(bool on);
// A settings integer: decimal with an optional sign, nothing else; anything
// that does not parse (or does not fit) is 0.
int64_t iniInt(std::string_view text);

// Reads every key of "Optionen" but "UpdateAuto" into o, normalised.
void optionsLoad(const std::string& iniPath, options& o);
inline void optionsLoad(const std::string& iniPath) { optionsLoad(iniPath, opt); }
// Reads one key into o, normalised (updLoad uses it for "UpdateAuto").
void optionLoad(const std::string& iniPath, options& o, optId id);
// Writes o's value of one key in its file form ("1"/"0", a decimal number,
// "claude"/"eigen"/"ha", or the text as it stands).
void optionWrite(const std::string& iniPath, const options& o, optId id);
// The file form of o's value of one key.
std::string optionText(const options& o, optId id);
