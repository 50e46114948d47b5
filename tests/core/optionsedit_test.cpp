// The options panel's working copy: what it starts from, the paste and clear
// rules of its fields, which fields react per source, and optionsSave against
// a real settings file with fake windows, autostart entry and fetch cycle:
// what is written, what is called and in which order.
#include "optionsedit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "credentials.h"
#include "ini.h"
#include "tempdir.h"

namespace {

TEST(WorkCopy, StartsFromTheLiveValuesAndTheAutostartEntry) {
    options o;
    o.intervalMin = 10;
    o.iconMode = 2;
    o.sourceOpt = 1;
    o.compactOpt = false;
    o.hideMin = 0;
    o.onTop = true;
    o.updAuto = false;
    o.notifyOn = false;
    o.haURL = "http://ha.lan:8123";
    workCopy w = workFrom(o, true, "own", "ha");
    EXPECT_EQ(intOf(w, "interval"), 10);
    EXPECT_EQ(intOf(w, "icon"), 2);
    EXPECT_EQ(intOf(w, "src"), 1);
    EXPECT_EQ(intOf(w, "size"), 0) << "Groß";
    EXPECT_EQ(intOf(w, "hide"), 0);
    EXPECT_TRUE(flagOf(w, "top"));
    EXPECT_TRUE(flagOf(w, "auto")) << "from the registry, not the file";
    EXPECT_TRUE(flagOf(w, "taskbar"));
    EXPECT_TRUE(flagOf(w, "startmin"));
    EXPECT_FALSE(flagOf(w, "popup"));
    EXPECT_FALSE(flagOf(w, "upd"));
    EXPECT_FALSE(flagOf(w, "notify"));
    EXPECT_TRUE(flagOf(workFrom(options{}, false, "", ""), "notify")) << "on by default";
    EXPECT_EQ(w.tokenEdit, "own");
    EXPECT_EQ(w.haTokenEdit, "ha");
    EXPECT_FALSE(w.tokenEdited || w.haTokenEdited);
    EXPECT_EQ(w.haURLEdit, "http://ha.lan:8123");
    EXPECT_EQ(intOf(workFrom(options{}, false, "", ""), "size"), 1) << "Kompakt";
}

TEST(WorkCopy, FieldsReactOnlyForTheirSource) {
    const struct {
        int src;
        bool tok, hatok, haurl;
    } rows[] = {
        {0, false, false, false},  // Claude Code: all grey
        {1, true, false, false},   // own token
        {2, false, true, true},    // Home Assistant
    };
    for (const auto& r : rows) {
        workCopy w = workFrom(options{}, false, "", "");
        w.optInts["src"] = r.src;
        EXPECT_EQ(fieldOn(w, "tok"), r.tok) << r.src;
        EXPECT_EQ(fieldOn(w, "hatok"), r.hatok) << r.src;
        EXPECT_EQ(fieldOn(w, "haurl"), r.haurl) << r.src;
    }
}

TEST(WorkCopy, PasteRules) {
    const struct {
        const char* key;
        const char* clip;
        const char* want;  // the field afterwards
        bool edited;
    } rows[] = {
        {"haurl", "homeassistant.lan:8123/ ", "http://homeassistant.lan:8123", false},
        {"haurl", "https://ha.example.org//", "https://ha.example.org", false},
        {"haurl", " 192.168.1.5 : 8123", "http://192.168.1.5:8123", false},
        {"haurl", "\r\n \t", "http://alt:8123", false},  // nothing pasted
        {"tok", "sk-ant-oat01-abc\r\ndef\n ghi\t", "sk-ant-oat01-abcdefghi", true},
        {"tok", "   ", "alt", false},
        {"hatok", "eyJh bGci\nOiJI", "eyJhbGciOiJI", true},
        {"hatok", "", "alt", false},
        // White space a copy from a web page or chat brings along.
        {"tok", "\u00a0sk-ant-\u200boat01\u2028abc\u2029def\u3000", "sk-ant-oat01abcdef", true},
        {"hatok", "\u3000\u00a0\u200b", "alt", false},
        {"haurl", "\u00a0ha.lan:8123\u200b", "http://ha.lan:8123", false},
        // A byte-order mark in front, the narrow no-break space, the word joiner.
        {"tok", "\ufeffsk-ant-oat01\u202fabc\u2060def", "sk-ant-oat01abcdef", true},
        {"hatok", "\ufeff\u202f\u2060", "alt", false},
        {"haurl", "\ufeffha.lan:8123\u202f", "http://ha.lan:8123", false},
        // Bytes that only look like the start of one stay.
        {"tok", "a\u00e4\u20acb", "a\u00e4\u20acb", true},
        // Taking a blank out must not leave one behind: half a no-break
        // space on each side of a line break, and blanks in blanks.
        {"tok", "a\xc2\n\xa0" "b", "ab", true},
        {"tok", "a\xc2\xc2 \xa0\xa0" "b", "ab", true},
        {"tok", "a\xef\xbb\xe2\x80\xc2\t\xa0\xaf\xbf" "b", "ab", true},
        {"tok", "a\xe2\x81\xc2 \xa0\xa0" "b", "ab", true},  // U+2060 around a no-break space
    };
    for (const auto& r : rows) {
        options o;
        o.haURL = "http://alt:8123";
        workCopy w = workFrom(o, false, "alt", "alt");
        pasteField(w, r.key, r.clip);
        const std::string& got = std::string(r.key) == "haurl" ? w.haURLEdit
                                 : std::string(r.key) == "tok" ? w.tokenEdit
                                                               : w.haTokenEdit;
        EXPECT_EQ(got, r.want) << r.key << " <- \"" << r.clip << '"';
        EXPECT_EQ(w.tokenEdited || w.haTokenEdited, r.edited) << r.key << " <- \"" << r.clip << '"';
    }
}

TEST(WorkCopy, BlankIsWhiteSpaceOfAnyKind) {
    const struct {
        const char* text;
        const char* trimmed;
    } rows[] = {
        {"", ""},
        {" \t\r\n\v\f", ""},
        {"\u00a0\u2028\u2029\u200b\u3000", ""},
        {"\ufeff\u202f\u2060", ""},
        {"\ufeff\ufefftok\u2060en\u202f", "tok\u2060en"},
        {"\u202e\u2061", "\u202e\u2061"},  // neighbours of the new blanks are none
        {"\u3000 tok\u00a0en \u200b", "tok\u00a0en"},
        {"\u00e4", "\u00e4"},
        {"\xc2", "\xc2"},  // half a no-break space is no white space
    };
    for (const auto& r : rows) {
        EXPECT_EQ(trimBlank(r.text), r.trimmed) << '"' << r.text << '"';
        EXPECT_EQ(isBlank(r.text), *r.trimmed == '\0') << '"' << r.text << '"';
    }
}

// Blanks inside blanks, as deep as a clipboard's worth: each layer is the
// start and the end of a wide blank around the layer inside, so taking out
// one blank joins the next. The rule goes through the text once, a step per
// byte, whatever the depth, and leaves what a pass after pass would leave.
TEST(WorkCopy, PasteIsOnePassThroughNestedBlanks) {
    const struct {
        const char *open, *close;
    } halves[] = {{"\xc2", "\xa0"}, {"\xe2\x80", "\x8b"}, {"\xef", "\xbb\xbf"}, {"\xe2", "\x81\xa0"},
                  {"\xe2\x80", "\xaf"}, {"\xe3", "\x80\x80"}};
    const auto nested = [](const char* open, const char* close, size_t bytes, const char* core) {
        std::string head, tail;
        while (head.size() + tail.size() < bytes) {
            head += open;
            tail += close;
        }
        return head + core + tail;
    };
    std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(2047, '\xc2') + " " + std::string(2047, '\xa0'), ""},
        {"tok" + std::string(2047, '\xc2') + "\n" + std::string(2047, '\xa0') + "en", "token"},
    };
    for (const auto& h : halves) cases.push_back({nested(h.open, h.close, 64 * 1024, " "), ""});
    // Mixed layers, outermost first: each blank around a different one.
    std::string head = "a", tail;
    size_t layers = 0;
    for (; head.size() < 64 * 1024; ++layers) head += halves[layers % std::size(halves)].open;
    while (layers > 0) tail += halves[--layers % std::size(halves)].close;
    cases.push_back({head + "\t" + tail + "b", "ab"});
    // A half left over stays: nothing completes it.
    cases.push_back({nested("\xc2", "\xa0", 4096, "x"), nested("\xc2", "\xa0", 4096, "x")});

    for (const auto& [clip, want] : cases) {
        size_t steps = 0;
        EXPECT_EQ(pastedText(clip, &steps), want) << clip.size() << " bytes";
        EXPECT_EQ(steps, clip.size());
    }
}

// More than a field takes is refused whole, with the field's notice, as a
// refused address is: never cut to the limit and taken.
TEST(WorkCopy, OverlongPasteIsRefused) {
    const std::string atLimit(pasteMax, 'k'), overLimit = atLimit + "k";
    const struct {
        std::string_view key;
        std::string workCopy::*text;
        const char *taken, *shown, *note;  // a paste the field takes, and what it then holds
    } fields[] = {
        {"tok", &workCopy::tokenEdit, atLimit.c_str(), atLimit.c_str(), "Zu lang f\u00fcr ein Token"},
        {"hatok", &workCopy::haTokenEdit, atLimit.c_str(), atLimit.c_str(), "Zu lang f\u00fcr ein Token"},
        {"haurl", &workCopy::haURLEdit, "ha.lan", "http://ha.lan", "Keine g\u00fcltige Adresse"},
    };
    for (const auto& f : fields) {
        options o;
        o.haURL = "http://saved:8123";
        workCopy w = workFrom(o, false, "alt", "alt");
        const std::string before = w.*f.text;
        for (const std::string& clip : {overLimit, std::string(pasteMax + 1, ' '), std::string(256 * 1024, 'k')}) {
            pasteField(w, f.key, clip);
            EXPECT_EQ(w.*f.text, before) << f.key << " " << clip.size();
            ASSERT_TRUE(refusedNote(w, f.key)) << f.key << " " << clip.size();
            EXPECT_STREQ(refusedNote(w, f.key), f.note);
            EXPECT_FALSE(w.tokenEdited || w.haTokenEdited) << f.key;
        }
        for (const auto& other : fields) {
            if (other.key == f.key) continue;
            EXPECT_FALSE(refusedNote(w, other.key)) << f.key << " marks " << other.key;
        }

        // A paste the field takes ends the refusal; so does its clear button.
        pasteField(w, f.key, f.taken);
        EXPECT_FALSE(refusedNote(w, f.key)) << f.key;
        EXPECT_EQ(w.*f.text, f.shown) << f.key;
        pasteField(w, f.key, overLimit);
        clearField(w, f.key);
        EXPECT_FALSE(refusedNote(w, f.key)) << f.key;
    }
}

TEST(WorkCopy, AddressFieldTakesOnlyAddresses) {
    const std::string label63(63, 'a'), label64(64, 'a');
    std::string name253 = label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
    const struct {
        std::string url;
        bool ok;
    } rows[] = {
        {"http://homeassistant.local:8123", true},
        {"HTTPS://ha.example.org/lovelace/0?x=1", true},
        {"http://192.168.1.5:8123", true},
        {"http://[::1]:8123", true},
        {"http://[fe80::1]", true},
        {"http://" + label63 + ".lan", true},
        {"http://" + name253, true},
        {"http://" + name253 + "b", false},  // 254 characters
        {"http://" + name253 + ".", true},   // the root's dot is not counted
        {"http://" + label64 + ".lan", false},
        // Names of LAN hosts and containers, with the root's dot.
        {"http://home_assistant:8123", true},
        {"http://ha_1.lan", true},
        {"http://_ha.lan", true},
        {"http://ha.lan.", true},
        {"http://ha.lan.:8123/x", true},
        {"http://ha.lan..", false},
        {"http://.", false},
        {"http://.ha.lan", false},
        {"http://ha-.lan", false},
        // Internationalised names, as typed and in their ASCII form; the
        // limit of 63 holds for the ASCII form ("xn--" and punycode).
        {"http://b\u00fccher.lan:8123", true},
        {"http://xn--bcher-kva.lan:8123", true},
        {"https://\u65e5\u672c\u8a9e.example/", true},
        {"http://" + std::string(55, 'a') + "\u00fc.lan", true},   // xn--aaa…-8yf: 63
        {"http://" + std::string(56, 'a') + "\u00fc.lan", false},  // 64
        {"http://" + [] {
             std::string s;
             for (int i = 0; i < 9; ++i) s += "\u65e5\u672c\u8a9e";
             return s;
         }() + ".lan", true},  // 81 bytes, 42 in ASCII form
        {"http://ha\u202e.lan", false},  // direction and invisible characters look like another name
        {"http://ha\u200d.lan", false},
        {"http://ha\u00ad.lan", false},
        {"http://ha\xc3.lan", false},    // malformed UTF-8
        {"http://ha\xed\xa0\x80.lan", false},  // a surrogate
        // Ports a server can listen on.
        {"http://ha.lan:1", true},
        {"http://ha.lan:65535", true},
        {"http://ha.lan:08123", true},
        {"http://ha.lan:0", false},
        {"http://ha.lan:00000", false},
        {"http://ha.lan:65536", false},
        {"http://ha.lan:99999", false},
        {"http://[::1]:0", false},
        {"http://[::1]:65536", false},
        {"http://eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJpc3MiOiIwMTIzNDU2Nzg5YWJjZGVmMDEyMzQ1Njc4OWFiY2RlZiIsImlhdCI6MTcwMDAwMDAwMH0.c2lnbmF0dXJl", false},
        {"ftp://ha.lan", false},
        {"http://", false},
        {"http://ha..lan", false},
        {"http://-ha.lan", false},
        {"http://user@ha.lan", false},
        {"http://ha.lan:", false},
        {"http://ha.lan:812345", false},
        {"http://ha.lan:80x", false},
        {"http://ha.lan/a\"b", false},
        {"http://[::1", false},
        {"http://[zz::1]", false},
        {"http://ha.lan?x", false},
    };
    for (const auto& r : rows) EXPECT_EQ(haAddressOK(r.url), r.ok) << r.url;

    // A token pasted into the address field is neither taken nor kept. A
    // long-lived Home Assistant token's middle part is longer than a label.
    options o;
    o.haURL = "http://saved:8123";
    workCopy w = workFrom(o, false, "", "");
    const std::string token = "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJpc3MiOiIwMTIzNDU2Nzg5YWJjZGVmMDEyMzQ1Njc4OWFiY2RlZiIsImlhdCI6MTcwMDAwMDAwMCwiZXhwIjoyMDE1MzYwMDAwfQ.c2lnbmF0dXJl";
    pasteField(w, "haurl", token);
    EXPECT_EQ(w.haURLEdit, "http://saved:8123");
    EXPECT_TRUE(w.haURLRefused);
    EXPECT_FALSE(w.tokenEdited || w.haTokenEdited);
    pasteField(w, "haurl", "sk-ant-oat01-" + std::string(90, 'x'));
    EXPECT_EQ(w.haURLEdit, "http://saved:8123");
    EXPECT_TRUE(w.haURLRefused);
    // Tokens are base64url: "_" and "-" in a part longer than any label.
    for (const char* t :
         {"sk-ant-oat01-Qm_Vp-c3BpZWxUb2tlbkZ1ZXJEZW5XaXBlVGVzdA_x-yQmVpc3BpZWxUb2tlbkZ1ZXJEZW5X_aXBl-AA",
          "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJpc3MiOiIwMTIz_NDU2Nzg5-YWJjZGVmMDEyMzQ1Njc4OWFiY2RlZiIsImlh"
          "dCI6MTcw.c2_ln-bmF0dXJl"}) {
        pasteField(w, "haurl", t);
        EXPECT_EQ(w.haURLEdit, "http://saved:8123") << t;
        EXPECT_TRUE(w.haURLRefused) << t;
    }
    // A good paste, or "Standard", ends the refusal.
    pasteField(w, "haurl", "ha.lan:8123");
    EXPECT_EQ(w.haURLEdit, "http://ha.lan:8123");
    EXPECT_FALSE(w.haURLRefused);
    pasteField(w, "haurl", token);
    clearField(w, "haurl");
    EXPECT_FALSE(w.haURLRefused);
    EXPECT_EQ(w.haURLEdit, "http://homeassistant.local:8123");
}

TEST(WorkCopy, ClearAndWipe) {
    options o;
    o.haURL = "http://saved:8123";
    workCopy w = workFrom(o, false, "own-token", "ha-token");
    clearField(w, "tok");
    EXPECT_EQ(w.tokenEdit, "");
    EXPECT_TRUE(w.tokenEdited);
    EXPECT_EQ(w.haTokenEdit, "ha-token");
    EXPECT_FALSE(w.haTokenEdited);
    clearField(w, "haurl");
    EXPECT_EQ(w.haURLEdit, "http://homeassistant.local:8123") << "Standard";

    w = workFrom(o, false, "own-token", "ha-token");
    wipeTokens(w);
    EXPECT_EQ(w.tokenEdit, "");
    EXPECT_EQ(w.haTokenEdit, "");
    EXPECT_FALSE(w.tokenEdited) << "closing never marks a token as edited";
}

// ================================================================ optionsSave

// A program around optionsSave: the settings store is a real file; the
// other host actions are recorded in order.
struct saveRig {
    tempDir td;
    std::string ini = td.path("Zeigwerk.ini");
    options live;
    // This copy of the program, and the autostart entry's text (none: no entry).
    std::string self = td.path("Zeigwerk.exe");
    std::optional<std::string> runValue;
    std::vector<std::string> calls;   // host actions, writes as "write <key>"
    std::vector<std::string> written; // keys written, in order

    saveRig() {
        writeBytes(self, "MZ");
        // A file as an earlier save left it, with a stored own token.
        iniWrite(ini, secOptions, "Token", "c3RvcmVk");
        iniWrite(ini, secOptions, "Vordergrund", "0");
        optionsLoad(ini, live);
    }

    saveHost host() {
        saveHost h;
        h.write = [this](const char* key, const std::string& value) {
            iniWrite(ini, secOptions, key, value);
            written.push_back(key);
        };
        h.load = [this] {
            optionsLoad(ini, live);
            calls.push_back("load");
        };
        h.autostartValue = [this] { return runValue; };
        h.autostartSet = [this](bool on) {
            runValue = on ? std::optional("\"" + self + "\" --autostart") : std::nullopt;
            calls.push_back(on ? "autostart on" : "autostart off");
        };
        h.setOnTop = [this](bool on) {
            live.onTop = on;
            iniWrite(ini, secOptions, "Vordergrund", b01(on));
            calls.push_back("setOnTop " + b01(on));
        };
        h.updateIcon = [this] { calls.push_back("icon"); };
        h.resizeMain = [this] { calls.push_back("resize"); };
        h.forgetSource = [this] { calls.push_back("forget"); };
        h.startFetch = [this] { calls.push_back("fetch"); };
        h.haHistoryRefresh = [this] { calls.push_back("haHistory"); };
        return h;
    }

    workCopy open() {
        return workFrom(live, runValue.has_value(), ownToken(live.ownTokenStored), haToken(live.haTokenStored));
    }
    void save(const workCopy& w) { optionsSave(w, live, host()); }
    std::string get(const char* key) { return iniRead(ini, secOptions, key, "<absent>"); }
};

using calls = std::vector<std::string>;

TEST(OptionsSave, NothingChangedWritesThePanelKeysAgainAndStartsNothing) {
    saveRig r;
    const std::string vorher = r.get("Vordergrund");
    r.save(r.open());
    EXPECT_EQ(r.written, calls({"IntervallMin", "IconModus", "Taskleiste", "AutostartMinimiert", "Kompakt",
                                "Einblenden", "EinblendenMin", "UpdateAuto", "Hinweise", "Design", "Sprache",
                                "Quelle", "HAUrl"}));
    EXPECT_EQ(r.calls, calls({"load", "icon", "resize"})) << "no registry, no Vordergrund, no fetch";
    EXPECT_EQ(r.get("Vordergrund"), vorher);
    EXPECT_EQ(r.get("Token"), "c3RvcmVk") << "an unedited token stays byte for byte";
    EXPECT_EQ(r.get("HAToken"), "<absent>");
    EXPECT_EQ(r.get("IntervallMin"), "5");
    EXPECT_EQ(r.get("Quelle"), "claude");
    EXPECT_EQ(r.get("Kompakt"), "1");
}

// The notifications switch: written as "Hinweise", live at once, and the
// icon update that follows adds or removes the notification-area icon.
TEST(OptionsSave, NotificationsSwitch) {
    for (bool on : {false, true}) {
        saveRig r;
        r.live.notifyOn = !on;
        workCopy w = r.open();
        w.optFlags["notify"] = on;
        r.save(w);
        EXPECT_EQ(r.get("Hinweise"), on ? "1" : "0");
        EXPECT_EQ(r.live.notifyOn, on);
        EXPECT_EQ(r.calls, calls({"load", "icon", "resize"})) << "nothing fetched for it";
    }
}

// The panel's language and design: opened as the live values have them,
// written in their file words, live after the reload, and nothing fetched.
TEST(OptionsSave, LanguageAndDesign) {
    const struct {
        int language, design;
        const char *sprache, *wordDesign;
        lang live;
    } rows[] = {{1, 1, "en", "hell", lang::en}, {0, 2, "de", "system", lang::de}, {0, 0, "de", "dunkel", lang::de}};
    for (const auto& c : rows) {
        saveRig r;
        r.live.language = c.language == 1 ? lang::de : lang::en;  // the other one
        workCopy w = r.open();
        EXPECT_EQ(intOf(w, "lang"), c.language == 1 ? 0 : 1);
        w.optInts["lang"] = c.language;
        w.optInts["design"] = c.design;
        r.save(w);
        EXPECT_EQ(r.get("Sprache"), c.sprache);
        EXPECT_EQ(r.get("Design"), c.wordDesign);
        EXPECT_EQ(r.live.language, c.live);
        EXPECT_EQ(r.live.design, c.design);
        EXPECT_EQ(r.calls, calls({"load", "icon", "resize"})) << "nothing fetched for it";
    }
}

TEST(OptionsSave, ShorterIntervalFetchesAtOnceLongerOrEqualDoesNot) {
    const struct {
        int from, to;
        bool fetch;
    } rows[] = {{5, 2, true}, {15, 10, true}, {5, 10, false}, {5, 5, false}, {2, 15, false}};
    for (const auto& c : rows) {
        saveRig r;
        iniWrite(r.ini, secOptions, "IntervallMin", std::to_string(c.from));
        optionsLoad(r.ini, r.live);
        workCopy w = r.open();
        w.optInts["interval"] = c.to;
        r.save(w);
        EXPECT_EQ(r.live.intervalMin, c.to);
        EXPECT_EQ(r.calls, c.fetch ? calls({"load", "icon", "resize", "fetch", "haHistory"})
                                   : calls({"load", "icon", "resize"}))
            << c.from << " -> " << c.to;
    }
}

TEST(OptionsSave, AnotherSourceOrAddressForgetsTheOldSource) {
    const struct {
        int src;
        const char* url;
        bool changed;
    } rows[] = {
        {2, "http://homeassistant.local:8123", true},  // another source
        {0, "http://other:8123", true},                 // same source, other address
        {0, "http://homeassistant.local:8123", false},  // "Standard" restored the saved address
    };
    for (const auto& c : rows) {
        saveRig r;
        workCopy w = r.open();
        w.optInts["src"] = c.src;
        w.haURLEdit = c.url;
        r.save(w);
        EXPECT_EQ(r.calls, c.changed ? calls({"load", "icon", "resize", "forget", "resize", "icon", "fetch", "haHistory"})
                                     : calls({"load", "icon", "resize"}))
            << c.src << " " << c.url;
        EXPECT_EQ(r.get("HAUrl"), c.url);
    }
}

// A named profile's panel also saves its Claude Code folder, and another
// folder is another account: what the old one gave is forgotten. The
// default profile's panel never writes the key.
TEST(OptionsSave, AProfilesClaudeCodeFolder) {
    const struct {
        bool named;
        const char* before;  // in the file; nullptr: absent
        const char* edit;
        const char* after;
        bool changed;
    } rows[] = {
        {true, nullptr, "D:\\Konten\\Arbeit", "D:\\Konten\\Arbeit", true},
        {true, "D:\\Konten\\Arbeit", "D:\\Konten\\Arbeit", "D:\\Konten\\Arbeit", false},
        {true, "D:\\Konten\\Arbeit", "", "", true},  // "Standard": Claude Code's own folder again
        {false, nullptr, "", "<absent>", false},
    };
    for (const auto& c : rows) {
        saveRig r;
        if (c.before) {
            iniWrite(r.ini, secOptions, "ClaudeConfigDir", c.before);
            optionsLoad(r.ini, r.live);
        }
        workCopy w = r.open();
        w.named = c.named;
        w.configDirEdit = c.edit;
        r.save(w);
        EXPECT_EQ(r.get("ClaudeConfigDir"), c.after) << c.edit;
        EXPECT_EQ(r.live.claudeConfigDir, c.named ? c.after : "") << c.edit;
        EXPECT_EQ(r.calls, c.changed ? calls({"load", "icon", "resize", "forget", "resize", "icon", "fetch", "haHistory"})
                                     : calls({"load", "icon", "resize"}))
            << c.edit;
    }
}

// A folder typed or pasted: the blanks at its ends and the quotes of
// Explorer's "Copy as path" go, the blanks inside stay.
TEST(WorkCopy, FolderText) {
    const struct {
        const char* in;
        const char* want;
    } rows[] = {
        {"D:\\Konten\\Arbeit", "D:\\Konten\\Arbeit"},
        {"  \"C:\\Users\\a b\\.claude\"\u00a0", "C:\\Users\\a b\\.claude"},
        {"\" C:\\x \"", "C:\\x"},
        {"\"", "\""},
        {"\"\"", ""},
        {"   ", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(folderText(r.in), r.want) << r.in;
}

TEST(OptionsSave, EditedTokensAreStoredOnlyProtected) {
    saveRig r;
    workCopy w = r.open();
    w.optInts["src"] = 1;
    pasteField(w, "tok", "sk-ant-own\n-token");
    pasteField(w, "hatok", "ha-long-lived");
    r.save(w);
    const std::string tok = r.get("Token"), hatok = r.get("HAToken");
    EXPECT_EQ(tok, encToken("sk-ant-own-token"));
    EXPECT_EQ(tok.find("sk-ant"), std::string::npos);
    EXPECT_EQ(ownToken(tok), "sk-ant-own-token");
    EXPECT_EQ(haToken(hatok), "ha-long-lived");
    EXPECT_EQ(r.get("Quelle"), "eigen");
    EXPECT_TRUE(r.live.ownSource);
    EXPECT_EQ(r.live.ownTokenStored, tok) << "the live value comes back from the file";
}

TEST(OptionsSave, ClearedTokenLeavesAnEmptyKeyAndCancelLeavesItAlone) {
    saveRig r;
    workCopy w = r.open();
    clearField(w, "tok");
    wipeTokens(w);  // "Abbrechen": the copy is dropped unsaved
    EXPECT_EQ(r.get("Token"), "c3RvcmVk");

    w = r.open();
    clearField(w, "tok");
    r.save(w);
    EXPECT_EQ(r.get("Token"), "") << "present and empty";
    EXPECT_EQ(r.live.ownTokenStored, "");
    EXPECT_EQ(r.calls, calls({"load", "icon", "resize", "fetch", "haHistory"})) << "an edited token fetches";
}

TEST(OptionsSave, AutostartAndKeepOnTopOnlyWhenTheyDiffer) {
    saveRig r;
    r.runValue = "\"" + r.self + "\" --autostart";
    workCopy w = r.open();
    w.optFlags["top"] = true;
    r.save(w);
    EXPECT_EQ(r.calls, calls({"load", "setOnTop 1", "icon", "resize"})) << "the entry is not rewritten";
    EXPECT_EQ(r.get("Vordergrund"), "1");

    w = r.open();
    w.optFlags["auto"] = false;
    w.optFlags["upd"] = false;
    r.calls.clear();
    r.save(w);
    EXPECT_EQ(r.calls, calls({"autostart off", "load", "icon", "resize"}));
    EXPECT_FALSE(r.live.updAuto) << "set at once; loading leaves it alone";
    EXPECT_EQ(r.get("UpdateAuto"), "0");
}

// An entry of another copy of the program shows the switch on, and saving
// with it on leaves that copy's entry alone; an entry whose program is gone
// (this copy before it was moved) is written for this copy. Off removes either.
TEST(OptionsSave, AutostartOfAnotherCopyStaysUnlessItsProgramIsGone) {
    saveRig r;
    const std::string other = r.td.path("Zeigwerk portabel.exe");
    writeBytes(other, "MZ");
    const std::string otherEntry = "\"" + other + "\" --autostart", goneEntry = "\"" + r.td.path("alt.exe") + "\"";
    const std::string mine = "\"" + r.self + "\" --autostart";
    const struct {
        const char* what;
        std::string before;
        bool on;
        const char* call;  // nullptr: the entry is left alone
        std::optional<std::string> after;
    } rows[] = {
        {"another copy, on", otherEntry, true, nullptr, otherEntry},
        {"another copy, off", otherEntry, false, "autostart off", std::nullopt},
        {"moved away, on", goneEntry, true, "autostart on", mine},
        {"moved away, off", goneEntry, false, "autostart off", std::nullopt},
    };
    for (const auto& row : rows) {
        r.runValue = row.before;
        workCopy w = r.open();
        EXPECT_TRUE(flagOf(w, "auto")) << row.what;
        w.optFlags["auto"] = row.on;
        r.calls.clear();
        r.save(w);
        calls want = {"load", "icon", "resize"};
        if (row.call) want.insert(want.begin(), row.call);
        EXPECT_EQ(r.calls, want) << row.what;
        EXPECT_EQ(r.runValue, row.after) << row.what;
    }
}

}  // namespace
