// The settings table of section "Optionen": key, default, normalisation at
// load and the form written back, one row per live option value.
#include "options.h"

#include <initializer_list>

#include "decimal.h"
#include "ini.h"
#include "timept.h"

// Turns the settings section into typed option values and back through a single table, where each
// row pairs a key and its default with a load function and a text function. Loading passes the
// text from the file through the row's load, which replaces unusable input with a usable value;
// writing asks the row's text function for the file form. The table is indexed by optId, so its
// rows and that enum must change together. The global object defined here is the live copy, while
// the functions work on whichever options object they are given.
options opt;

namespace {

// An integer that must be one of the accepted values, else the fallback.
int oneOf(const std::string& text, std::initializer_list<int> accepted, int fallback) {
    // Kept at 64 bits for the comparison: narrowed to a 32-bit int first, 4294967301 would turn
    // into 5 and pass as an accepted interval.
    int64_t v = iniInt(text);
    for (int a : accepted)
        if (v == a) return a;
    // A number outside the list is replaced, not rounded to a neighbour: 7 minutes becomes 5, and
    // so does 60.
    return fallback;
}

// Exact match only: "true", "01" or an empty value all count as off, even for a key whose default
// is "1".
bool flag(const std::string& text) { return text == "1"; }

std::string trimmed(const std::string& text) { return std::string(trimSpace(text)); }

std::string haURLOf(const std::string& text) {
    // Blanks go first, since a trailing one would hide the slashes from the loop below.
    std::string_view s = trimSpace(text);
    while (!s.empty() && s.back() == '/') s.remove_suffix(1);
    // Text of nothing but blanks and slashes, such as " // ", ends up empty here and gives the
    // default address.
    return s.empty() ? haDefaultURL : std::string(s);
}

// "Quelle": only the exact lower-case words select the other sources.
constexpr const char* sourceWords[] = {"claude", "eigen", "ha"};

void setSource(options& o, const std::string& text) {
    o.sourceOpt = text == sourceWords[2] ? 2 : text == sourceWords[1] ? 1 : 0;
    // Derived from sourceOpt and set only here, so code that assigns sourceOpt directly leaves it
    // behind until the next load.
    o.ownSource = o.sourceOpt == 1;
}

std::string sourceText(const options& o) {
    // The range check guards the array index, as the working copy's number arrives unchecked: 7 is
    // written as "claude".
    return sourceWords[o.sourceOpt >= 0 && o.sourceOpt <= 2 ? o.sourceOpt : 0];
}

// "Design": the exact words, anything else is the dark default.
constexpr const char* designWords[] = {"dunkel", "hell", "system"};

void setDesign(options& o, const std::string& text) {
    // Set first, so that an unknown word resets an earlier choice instead of keeping it.
    o.design = 0;
    for (int i = 1; i < 3; ++i)
        if (text == designWords[i]) o.design = i;
}

std::string designText(const options& o) { return designWords[o.design >= 0 && o.design <= 2 ? o.design : 0]; }

// "Sprache": the exact words, anything else is German.
constexpr const char* languageWords[] = {"de", "en"};

void setLanguage(options& o, const std::string& text) { o.language = text == languageWords[1] ? lang::en : lang::de; }

std::string languageText(const options& o) { return languageWords[o.language == lang::en ? 1 : 0]; }

// load and text must mirror each other: what text writes, load has to read back as the same value.
struct optRow {
    const char* key;
    const char* def;
    void (*load)(options&, const std::string&);
    std::string (*text)(const options&);
};

// Indexed by optId, in the order of loading.
const optRow rows[optCount] = {
    {"IntervallMin", "5", [](options& o, const std::string& v) { o.intervalMin = oneOf(v, {2, 5, 10, 15}, 5); },
     [](const options& o) { return std::to_string(o.intervalMin); }},
    {"IconModus", "0", [](options& o, const std::string& v) { o.iconMode = oneOf(v, {0, 1, 2}, 0); },
     [](const options& o) { return std::to_string(o.iconMode); }},
    {"Taskleiste", "1", [](options& o, const std::string& v) { o.taskbarOn = flag(v); },
     [](const options& o) { return b01(o.taskbarOn); }},
    {"Vordergrund", "0", [](options& o, const std::string& v) { o.onTop = flag(v); },
     [](const options& o) { return b01(o.onTop); }},
    {"AutostartMinimiert", "1", [](options& o, const std::string& v) { o.startMin = flag(v); },
     [](const options& o) { return b01(o.startMin); }},
    {"Quelle", "claude", setSource, sourceText},
    {"HAUrl", haDefaultURL, [](options& o, const std::string& v) { o.haURL = haURLOf(v); },
     [](const options& o) { return o.haURL; }},
    {"HAToken", "", [](options& o, const std::string& v) { o.haTokenStored = v; },
     [](const options& o) { return o.haTokenStored; }},
    {"Token", "", [](options& o, const std::string& v) { o.ownTokenStored = v; },
     [](const options& o) { return o.ownTokenStored; }},
    {"Modell", "claude-haiku-4-5", [](options& o, const std::string& v) { o.model = trimmed(v); },
     [](const options& o) { return o.model; }},
    {"Kompakt", "1", [](options& o, const std::string& v) { o.compactOpt = flag(v); },
     [](const options& o) { return b01(o.compactOpt); }},
    {"Einblenden", "0", [](options& o, const std::string& v) { o.popupOn = flag(v); },
     [](const options& o) { return b01(o.popupOn); }},
    {"EinblendenMin", "5", [](options& o, const std::string& v) { o.hideMin = oneOf(v, {0, 1, 5, 15}, 5); },
     [](const options& o) { return std::to_string(o.hideMin); }},
    {"UpdateAuto", "1", [](options& o, const std::string& v) { o.updAuto = flag(v); },
     [](const options& o) { return b01(o.updAuto); }},
    {"Hinweise", "1", [](options& o, const std::string& v) { o.notifyOn = flag(v); },
     [](const options& o) { return b01(o.notifyOn); }},
    {"Design", "dunkel", setDesign, designText},
    {"Sprache", "de", setLanguage, languageText},
    {"ClaudeConfigDir", "", [](options& o, const std::string& v) { o.claudeConfigDir = trimmed(v); },
     [](const options& o) { return o.claudeConfigDir; }},
};

}  // namespace

const char* optKey(optId id) { return rows[id].key; }

bool lightWanted(const options& o, const std::optional<uint32_t>& appsUseLight) {
    // The system setting counts only for design 2; design 0 stays dark whatever it says.
    if (o.design == 1) return true;
    return o.design == 2 && (!appsUseLight || *appsUseLight != 0);
}

std::string b01(bool on) { return on ? "1" : "0"; }

// Unparsable text and a real "0" look the same to callers; announcedLoad likewise gets 0 from an
// empty record.
int64_t iniInt(std::string_view text) { return parseWhole(text).value_or(0); }

void optionLoad(const std::string& iniPath, options& o, optId id) {
    const optRow& r = rows[id];
    r.load(o, iniRead(iniPath, secOptions, r.key, r.def));
}

void optionsLoad(const std::string& iniPath, options& o) {
    // o.updAuto keeps its value through this loop, which is why optionsSave sets the live one
    // itself.
    for (int id = 0; id < optCount; ++id)
        if (id != optUpdAuto) optionLoad(iniPath, o, optId(id));  // updLoad owns "UpdateAuto"
}

std::string optionText(const options& o, optId id) { return rows[id].text(o); }

// Writes the value without normalising it: an interval of 7 goes out as "7" and becomes 5 only at
// the next load.
void optionWrite(const std::string& iniPath, const options& o, optId id) {
    iniWrite(iniPath, secOptions, rows[id].key, rows[id].text(o));
}
