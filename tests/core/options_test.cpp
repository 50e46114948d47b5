// Loading the options: every key's normalisation, the defaults of a missing
// file, the integer form, and the round trip through the file forms.
#include <gtest/gtest.h>

#include "ini.h"
#include "options.h"
#include "tempdir.h"

namespace {

// The whole text has to parse: "5x" gives 0, not the 5 that a parser stopping at the first bad
// character would return. A leading zero does not mean octal, so "010" is 10 and not 8, and a
// number too large for int64_t gives 0 instead of a clamped value.
TEST(IniInt, DecimalWithOptionalSignOnly) {
    struct {
        const char* text;
        int64_t want;
    } cases[] = {
        {"5", 5},   {"-5", -5}, {"+5", 5},  {"010", 10}, {"-99999", -99999}, {"1700000000", 1700000000},
        {"", 0},    {"-", 0},   {"+", 0},   {"+-5", 0},  {"-+5", 0},          {" 5", 0},
        {"5x", 0},  {"5.0", 0}, {"0x10", 0}, {"abc", 0}, {"99999999999999999999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(iniInt(c.text), c.want) << '"' << c.text << '"';
}

TEST(OptionsLoad, MissingFileGivesTheDefaults) {
    tempDir td;
    // The fields start away from their defaults, so a loader that merely skipped missing keys
    // would leave 15, "x" or 2 behind and fail the comparison.
    options o;
    o.intervalMin = 15;
    o.haURL = "x";
    o.sourceOpt = 2;
    o.ownSource = true;
    o.language = lang::en;
    optionsLoad(td.path("fehlt.ini"), o);
    const options defaults;
    // Relies on the option ids running from 0 to optCount - 1 without gaps.
    for (int id = 0; id < optCount; ++id)
        EXPECT_EQ(optionText(o, optId(id)), optionText(defaults, optId(id))) << optKey(optId(id));
    // The loop compares with a default-constructed options and would still pass if a default
    // itself changed; the literals here pin the actual values.
    EXPECT_FALSE(o.ownSource);
    EXPECT_EQ(o.haURL, "http://homeassistant.local:8123");
    EXPECT_EQ(o.language, lang::de);
}

// Numbers outside the accepted set fall back to a default, not to the nearest choice: interval 3
// and hide time 2 both become 5, while hide time 0 is a valid choice and stays. Switches are
// compared as trimmed text, so " 1 " is on but "01" is off, although iniInt would read a number
// there. An address of "/" loses its slash, is then empty and ends as the default address.
TEST(OptionsLoad, NormalisesEveryKey) {
    struct {
        optId id;
        const char* value;  // as it stands in the file
        const char* want;   // the loaded value in its file form
    } cases[] = {
        {optInterval, "3", "5"},       {optInterval, "10", "10"},     {optInterval, "2", "2"},
        {optInterval, "15", "15"},     {optInterval, "zehn", "5"},    {optInterval, "+10", "10"},
        {optInterval, "-5", "5"},      {optInterval, "10.0", "5"},    {optInterval, "", "5"},
        {optIcon, "3", "0"},           {optIcon, "-1", "0"},          {optIcon, "2", "2"},
        {optIcon, "x", "0"},
        {optHideMin, "0", "0"},        {optHideMin, "2", "5"},        {optHideMin, "1", "1"},
        {optHideMin, "15", "15"},
        {optTaskbar, "true", "0"},     {optTaskbar, "yes", "0"},      {optTaskbar, "01", "0"},
        {optTaskbar, "1", "1"},        {optTaskbar, " 1 ", "1"},      {optStartMin, "0", "0"},
        {optCompact, "", "0"},         {optPopup, "1", "1"},          {optOnTop, "1", "1"},
        {optSource, "HA", "claude"},   {optSource, "ha", "ha"},       {optSource, "eigen", "eigen"},
        {optSource, "Eigen", "claude"}, {optSource, "", "claude"},
        {optHAURL, "  http://ha.lan:8123/// ", "http://ha.lan:8123"},
        {optHAURL, "", "http://homeassistant.local:8123"},
        {optHAURL, "/", "http://homeassistant.local:8123"},
        {optHAURL, "ha.lan:8123/", "ha.lan:8123"},  // no scheme is added
        {optModel, "", ""},            {optModel, " claude-x ", "claude-x"},
        {optToken, "QUJD", "QUJD"},    {optHAToken, "REVG", "REVG"},
        {optNotify, "0", "0"},         {optNotify, "ja", "0"},        {optNotify, "1", "1"},
        {optDesign, "hell", "hell"},   {optDesign, "system", "system"}, {optDesign, "Hell", "dunkel"},
        {optDesign, "light", "dunkel"}, {optDesign, "", "dunkel"},
        {optLanguage, "en", "en"},     {optLanguage, "de", "de"},     {optLanguage, "EN", "de"},
        {optLanguage, "en-US", "de"},  {optLanguage, " en ", "en"},    {optLanguage, "", "de"},
        {optConfigDir, "", ""},        {optConfigDir, "  D:\\Konten\\Arbeit\\.claude ", "D:\\Konten\\Arbeit\\.claude"},
        {optConfigDir, "C:\\Users\\a b\\.claude", "C:\\Users\\a b\\.claude"},
    };
    tempDir td;
    std::string p = td.path("Zeigwerk.ini");
    for (const auto& c : cases) {
        // Writing the raw line instead of using iniWrite lets surrounding blanks and invalid
        // values reach the loader exactly as typed.
        writeBytes(p, std::string("[Optionen]\r\n") + optKey(c.id) + "=" + c.value + "\r\n");
        // A fresh object per row keeps an earlier row's value from passing for this one's.
        options o;
        optionsLoad(p, o);
        EXPECT_EQ(optionText(o, c.id), c.want) << optKey(c.id) << "=" << c.value;
        // Two fields describe the source and must agree after every load, also when the row sets
        // another key.
        EXPECT_EQ(o.ownSource, o.sourceOpt == 1);
    }
}

// optionsLoad leaves updAuto as it was, here true despite the 0 in the file; code that needs the
// stored value must also call optionLoad for that key.
TEST(OptionsLoad, UpdateAutoIsLeftToItsOwnLoader) {
    tempDir td;
    std::string p = td.path("Zeigwerk.ini");
    writeBytes(p, "[Optionen]\nUpdateAuto=0\n");
    options o;
    optionsLoad(p, o);
    EXPECT_TRUE(o.updAuto);
    optionLoad(p, o, optUpdAuto);
    EXPECT_FALSE(o.updAuto);
}

TEST(OptionWrite, FileFormsLoadBackUnchanged) {
    tempDir td;
    std::string p = td.path("Zeigwerk.ini");
    options o;
    o.intervalMin = 15;
    o.iconMode = 2;
    o.taskbarOn = false;
    o.onTop = true;
    o.startMin = false;
    o.sourceOpt = 1;
    // Set by hand along with sourceOpt, since plain assignment does not keep the two in step.
    o.ownSource = true;
    o.haURL = "https://ha.example:8443";
    o.haTokenStored = "SEE=";
    o.ownTokenStored = "T1c=";
    o.model = "claude-x";
    o.compactOpt = false;
    o.popupOn = true;
    o.hideMin = 0;
    o.updAuto = false;
    o.notifyOn = false;
    o.design = 2;
    o.language = lang::en;
    // Backslashes and a non-ASCII letter must survive the file unchanged.
    o.claudeConfigDir = "D:\\Konten\\B\u00fcro\\.claude";
    for (int id = 0; id < optCount; ++id) optionWrite(p, o, optId(id));
    options back;
    optionsLoad(p, back);
    // Without this call the stored false for updAuto would not arrive, and the loop below would
    // fail on it.
    optionLoad(p, back, optUpdAuto);
    for (int id = 0; id < optCount; ++id)
        EXPECT_EQ(optionText(back, optId(id)), optionText(o, optId(id))) << optKey(optId(id));
    // A key or word renamed in both writer and reader would still pass the round trip, but would
    // orphan existing settings files; these literals catch that.
    EXPECT_EQ(iniRead(p, "Optionen", "Quelle", ""), "eigen");
    EXPECT_EQ(iniRead(p, "Optionen", "Vordergrund", ""), "1");
    EXPECT_EQ(iniRead(p, "Optionen", "Sprache", ""), "en");
    EXPECT_EQ(b01(false), "0");
}

// "system" follows Windows' app mode, a missing value counting as light.
TEST(Design, LightWhenChosenOrWhenWindowsIsLight) {
    // Designs 0 and 1 ignore the Windows value. Design 2 is dark for exactly 0, so an unexpected 2
    // counts as light.
    const struct {
        int design;
        std::optional<uint32_t> apps;
        bool light;
    } rows[] = {
        {0, std::nullopt, false}, {0, 1u, false}, {1, 0u, true},  {1, std::nullopt, true},
        {2, 1u, true},            {2, 0u, false}, {2, std::nullopt, true}, {2, 2u, true},
    };
    for (const auto& r : rows) {
        options o;
        o.design = r.design;
        // The 99 only marks a missing value in the failure message; no row uses it as a real one.
        EXPECT_EQ(lightWanted(o, r.apps), r.light) << r.design << " " << r.apps.value_or(99);
    }
}

}  // namespace
