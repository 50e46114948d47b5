// Both languages fit: every window in the states the scene tests draw,
// painted once in German and once in English and measured with the real
// fonts on a device context at 96 and 144 DPI. A one-line text the
// renderer would cut with an ellipsis (wider than its box in device pixels)
// may be cut in English only where the German one is cut too, and never
// where the cut takes a time, a percentage or an error's name: a line short
// of room drops its filler first.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compact.h"
#include "lang.h"
#include "mainwindow.h"
#include "optionspanel.h"
#include "release.h"
#include "render.h"
#include "statswindow.h"
#include "texts.h"
#include "textstyle.h"
#include "timept.h"
#include "winstr.h"

namespace {


window win(const char* key, double pct, timept resets = {}) {
    window w;
    w.key = key;
    w.label = windowLabel(key);
    w.pct = pct;
    w.resets = resets;
    w.hasData = true;
    return w;
}

// What a source delivers, labelled in the language of the moment.
std::shared_ptr<usage> fullUsage(const timept& now) {
    auto u = std::make_shared<usage>();
    u->session = win("five_hour", 37.5, addSeconds(now, 3600 + 60 * 20));
    u->week = win("seven_day", 62, addSeconds(now, 86400 * 4 + 3600 * 5));
    u->credits = credits{12.5, 50, 25};
    u->extra = {win("seven_day_opus", 81), win("seven_day_oauth_apps", 12)};
    u->source = "usage";
    u->at = now;
    return u;
}

// A scene of some state, built in the language of the moment.
using sceneFn = std::function<scene()>;

struct fitCase {
    std::string what;
    sceneFn build;
};

std::vector<fitCase> cases(const timept& now) {
    std::vector<fitCase> out;
    // Main window: both layouts, loading, errors without data, data with
    // credits, extras and a forecast, hovered cards and buttons with their
    // tooltips, the update notice, an error over data.
    for (bool small : {false, true}) {
        const std::string L = small ? "compact " : "large ";
        auto base = [now, small] {
            mainView v;
            v.now = now;
            v.compactOpt = small;
            return v;
        };
        out.push_back({L + "loading", [base] { return mainScene(base()); }});
        for (const errKind* k : {&errNet, &errNoToken, &errHANoToken, &errHANoSensor, &errExpired, &errInsecure}) {
            out.push_back({L + "error " + error(*k).message(), [base, k] {
                               mainView v = base();
                               v.lastErr = *k;
                               return mainScene(v);
                           }});
        }
        for (const char* hover : {"", "pin", "opt", "min", "close", "stats", "refresh", "card:session", "card:week"}) {
            out.push_back({L + "full, hover " + hover, [base, now, hover] {
                               mainView v = base();
                               v.lastUsage = fullUsage(now);
                               v.sessionPace = forecast{10, addSeconds(now, 3600), addSeconds(now, 7200)};
                               v.weekPace = forecast{10, addSeconds(now, 86400 * 2), addSeconds(now, 86400 * 4),
                                                     limitWindow::week};
                               v.hover = v.tip = hover;
                               return mainScene(v);
                           }});
        }
        out.push_back({L + "waiting for the network", [base, now] {
                           mainView v = base();
                           v.lastUsage = fullUsage(now);
                           v.waitingNet = true;
                           return mainScene(v);
                       }});
        out.push_back({L + "full, the week to the hour, hover card:week", [base, now] {
                           mainView v = base();
                           v.lastUsage = fullUsage(now);
                           forecast w{10, addSeconds(now, 86400 * 2 + 11 * 3600), addSeconds(now, 86400 * 4),
                                      limitWindow::week};
                           w.walked = w.toTheHour = true;
                           v.weekPace = w;
                           v.hover = v.tip = "card:week";
                           return mainScene(v);
                       }});
        out.push_back({L + "update", [base, now] {
                           mainView v = base();
                           v.lastUsage = fullUsage(now);
                           v.updAvail = true;
                           v.latest = "1.6.0";
                           return mainScene(v);
                       }});
        // Every error over data, by kind, and an answer with a status.
        for (const error& e : {error(errRate), error(errNet), error(errExpired), error(errAuth), error(errFormat),
                               error(errForbidden), error(errHANet), error(errHAAuth), error(errHANoSensor),
                               error(errHANoValue), error(errNoToken), error(errInsecure), statusErr(503)}) {
            out.push_back({L + "error over data " + e.message(), [base, now, e] {
                               mainView v = base();
                               v.lastUsage = fullUsage(now);
                               v.lastErr = e;
                               return mainScene(v);
                           }});
        }
        // The status line's suffixes: the plan, and each source but the endpoint.
        for (const char* source : {"usage", "ha", "header"}) {
            out.push_back({L + "status via " + source, [base, now, source] {
                               mainView v = base();
                               auto u = fullUsage(now);
                               u->source = source;
                               v.lastUsage = u;
                               v.lastPlan = std::string_view(source) == "usage" ? "max" : "";
                               return mainScene(v);
                           }});
        }
    }
    // Options panel: every source, with the release check's texts, refused pastes.
    for (int src : {0, 1, 2})
        for (bool avail : {false, true}) {
            out.push_back({"options source " + std::to_string(src) + (avail ? " update" : ""), [src, avail] {
                               auto w = std::make_shared<workCopy>(workFrom(options{}, false, "", ""));
                               w->optInts["src"] = src;
                               w->tokenRefused = w->haURLRefused = avail;
                               optView v;
                               v.work = w.get();
                               // The longest check time: a weekday's date with a 12-hour clock.
                               v.upd = avail ? updRow([] { return oneLine(tr("Neu: v{1} (installiert: v{2})", "1.10.0", "1.5.1"),
                                                                          colAccent); },
                                                      true)
                                             : updRow([] { return checkedLine(language() == lang::en ? "Mon 12/28 11:59 PM"
                                                                                                       : "Mo 28.12. 23:59"); },
                                                      false);
                               return optScene(v);
                           }});
        }
    // The address the rule changed, named in the field: the default, a long one.
    for (const char* url : {"http://homeassistant.local:8123", "http://ha.lan"})
        out.push_back({std::string("options address adjusted to ") + url, [url] {
                           auto w = std::make_shared<workCopy>(workFrom(options{}, false, "", ""));
                           w->optInts["src"] = 1;
                           w->haURLEdit = url;
                           w->haURLAdjusted = true;
                           optView v;
                           v.work = w.get();
                           return optScene(v);
                       }});
    // Statistics window: every tab and range with a history, the mouse over
    // the chart, the notices, five tiles.
    std::vector<sample> hist;
    for (int i = 0; i < 60; ++i) {
        sample s;
        s.t = addSeconds(now, -3600 * 3 * (59 - i));
        s.sess = (i * 7) % 100, s.week = 30 + i % 50, s.extra = i < 30 ? -1 : 10 + i % 40;
        s.sReset = addSeconds(now, 3600);
        hist.push_back(s);
    }
    for (int tab = 0; tab < 3; ++tab)
        for (int range = 0; range < 3; ++range)
            for (auto [x, y] : {std::pair{-1, -1}, {300, 300}, {120, 300}, {560, 300}}) {
                out.push_back({"stats tab " + std::to_string(tab) + " range " + std::to_string(range) + " x " +
                                   std::to_string(x),
                               [=] {
                                   statsView v;
                                   v.hist = hist;
                                   v.now = now;
                                   v.st.tab = tab, v.st.range = range;
                                   v.hoverX = x, v.hoverY = y;
                                   v.hover = x < 0 ? "" : "chart";
                                   v.lastUsage = fullUsage(now);
                                   return statsScene(v);
                               }});
            }
    // The footer with Home Assistant as the source: the start of its record and both notes.
    out.push_back({"stats from Home Assistant", [=] {
                       statsView v;
                       v.hist = hist;
                       v.now = now;
                       v.haSource = v.haLoaded = true;
                       v.lastUsage = fullUsage(now);
                       return statsScene(v);
                   }});
    for (int state = 0; state < 4; ++state)
        out.push_back({"stats notice " + std::to_string(state), [=] {
                           statsView v;
                           v.now = now;
                           v.haSource = state > 0;
                           v.haLoaded = state > 1;
                           v.haErr = state == 2 ? error(errHANoSensor) : state == 3 ? error(errFormat) : error();
                           return statsScene(v);
                       }});
    return out;
}

constexpr unsigned singleLine = 0x20, endEllipsis = 0x8000;

// A one-line text the renderer cuts: all of it, and what stays before the ellipsis.
struct cutText {
    std::string text, kept;
    bool operator==(const cutText&) const = default;
};

int pxWidth(HDC dc, std::string_view s) {
    const std::wstring w = u16(s);
    RECT rc{0, 0, 0, 0};
    DrawTextW(dc, w.data(), int(w.size()), &rc, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    return rc.right;
}

// The one-line texts of a painted scene that are wider than their box at
// the DPI, by their place in the draw list.
std::map<size_t, cutText> cutTexts(HDC dc, const scene& s, int dpi) {
    canvas c;
    c.measure = dcMeasure(dc, dpi);
    paintScene(c, s);
    std::map<size_t, cutText> out;
    const double k = scaleOf(dpi);
    for (size_t i = 0; i < c.cmds.size(); ++i) {
        const drawCmd& d = c.cmds[i];
        if (d.kind != op::text || (d.flags & (singleLine | endEllipsis)) != (singleLine | endEllipsis)) continue;
        const pxrect p = pxRect(d.x, d.y, d.w, d.h, k);
        SelectObject(dc, fontHandle(d.font, dpi));
        const int room = p.right - p.left;
        if (pxWidth(dc, d.text) <= room) continue;
        // The longest run of whole characters that fits beside the ellipsis.
        std::string kept;
        for (size_t n = 1; n <= d.text.size(); ++n) {
            if (n < d.text.size() && (static_cast<unsigned char>(d.text[n]) & 0xC0) == 0x80) continue;
            if (pxWidth(dc, d.text.substr(0, n) + "\u2026") > room) break;
            kept = d.text.substr(0, n);
        }
        out[i] = {d.text, kept};
    }
    return out;
}

// The facts of a text that a cut must never take, where each ends: the
// times ("7:05", "07:05 PM", a full hour "14 Uhr", "2 PM"), the weekdays
// ("Mi", "Wednesday"), the percentages ("38 %", "38%") and the error names
// of the language (the short text's part before " – ").
std::vector<std::pair<std::string, size_t>> factsIn(const std::string& t) {
    std::vector<std::pair<std::string, size_t>> out;
    auto digit = [&](size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    for (size_t i = 0; i < t.size(); ++i) {
        const bool inNumber =
            i > 0 && (digit(i - 1) || ((t[i - 1] == ',' || t[i - 1] == '.' || t[i - 1] == ':') && i > 1 && digit(i - 2)));
        if (!digit(i) || inNumber) continue;
        size_t j = i;
        while (digit(j) || ((t[j] == ',' || t[j] == '.') && digit(j + 1))) ++j;
        size_t end = 0;
        if (j < t.size() && t[j] == ':' && digit(j + 1) && digit(j + 2)) {
            end = j + 3;
            for (const char* mark : {" AM", " PM"})
                if (t.compare(end, 3, mark) == 0) end += 3;
        } else if (t.compare(j, 4, " Uhr") == 0 || t.compare(j, 3, " AM") == 0 || t.compare(j, 3, " PM") == 0) {
            end = j + (t[j + 1] == 'U' ? 4 : 3);
        } else if (t.compare(j, 1, "%") == 0) {
            end = j + 1;
        } else if (t.compare(j, 2, " %") == 0) {
            end = j + 2;
        }
        if (end) out.push_back({t.substr(i, end - i), end});
    }
    // A weekday as a word of its own, not "Mo" of "Monat".
    auto letter = [&](size_t i) { return i < t.size() && (std::isalpha(static_cast<unsigned char>(t[i])) || (t[i] & 0x80)); };
    for (int d = 0; d < 7; ++d)
        for (std::string_view name : {weekdayShort(d), longWeekday(d)})
            for (size_t at = t.find(name); at != std::string::npos; at = t.find(name, at + 1))
                if (!(at > 0 && letter(at - 1)) && !letter(at + name.size()))
                    out.push_back({std::string(name), at + name.size()});
    for (const errKind* k : {&errNoToken, &errExpired, &errAuth, &errRate, &errNet, &errFormat, &errForbidden,
                             &errHANoToken, &errHAAuth, &errHANet, &errHANoSensor, &errHANoValue, &errInsecure}) {
        const std::string name = errBrief(*k);
        if (const size_t at = t.find(name); at != std::string::npos) out.push_back({name, at + name.size()});
    }
    // A server's error, "Server-Fehler (HTTP 503)", up to its closing bracket.
    const std::string marked = tr("Server-Fehler ({1})", "\x01"), server = marked.substr(0, marked.find('\x01'));
    if (const size_t at = t.find(server), close = t.find(')', at); at != std::string::npos && close != std::string::npos)
        out.push_back({t.substr(at, close + 1 - at), close + 1});
    return out;
}

}  // namespace

TEST(Fits, NoFactCutAndEnglishCutOnlyWhereGermanIs) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    std::tm tm{};
    tm.tm_year = 125, tm.tm_mon = 2, tm.tm_mday = 10, tm.tm_hour = 14, tm.tm_min = 26;  // a Monday afternoon
    const timept now = fromLocalTm(tm);
    for (int dpi : {96, 144})
        for (const fitCase& f : cases(now)) {
            SCOPED_TRACE(f.what + " at " + std::to_string(dpi));
            std::map<size_t, cutText> de, en;
            size_t deCount = 0, enCount = 0;
            auto factsKept = [](const std::map<size_t, cutText>& cut) {
                for (const auto& [i, c] : cut)
                    for (const auto& [fact, end] : factsIn(c.text))
                        EXPECT_LE(end, c.kept.size()) << "\"" << fact << "\" cut from \"" << c.text << "\"";
            };
            {
                scopedStyle st(textStyle{});
                const scene s = f.build();
                de = cutTexts(dc, s, dpi);
                deCount = s.elems.size();
                factsKept(de);
            }
            {
                scopedStyle st(enUS);  // a 12-hour clock with its designators: the longer times
                const scene s = f.build();
                en = cutTexts(dc, s, dpi);
                enCount = s.elems.size();
                factsKept(en);
            }
            EXPECT_EQ(deCount, enCount) << "the same elements in both";
            for (const auto& [i, c] : en)
                EXPECT_TRUE(de.contains(i)) << "cut in English only: \"" << c.text << "\"";
        }
    DeleteDC(dc);
}

// The measure finds a cut: a text wider than its box, and not one that
// fills its box exactly, at either scale.
TEST(Fits, TheMeasureFindsACut) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    for (int dpi : {96, 144}) {
        canvas m;
        m.measure = dcMeasure(dc, dpi);
        const int exact = m.textWidth("Always on top", ui(false, 9));
        scene s{200, 40, {}};
        for (int w : {exact, exact - 3}) {
            elem e = element("t" + std::to_string(w), accRole::staticText, "Always on top", {0, 0, 200, 20});
            e.draw = [w](canvas& c, const elem& x) { c.line(0, 0, w, 20, x.name, ui(false, 9), colText); };
            s.elems.push_back(std::move(e));
        }
        const std::map<size_t, cutText> cut = cutTexts(dc, s, dpi);
        ASSERT_EQ(cut.size(), 1u) << dpi;
        EXPECT_EQ(cut.begin()->first, 1u) << dpi;
        EXPECT_EQ(cut.begin()->second.text, "Always on top") << dpi;
        EXPECT_TRUE(std::string("Always on top").starts_with(cut.begin()->second.kept)) << cut.begin()->second.kept;
        EXPECT_LT(cut.begin()->second.kept.size(), std::string("Always on top").size()) << dpi;
    }
    DeleteDC(dc);
}

// The facts a cut must keep, where each ends, in either language.
TEST(Fits, TheFactsOfALine) {
    using facts = std::vector<std::pair<std::string, size_t>>;
    const std::string dot = " \u00b7 ";
    EXPECT_EQ(factsIn("\u26a0 Keine Verbindung" + dot + "Stand 07:05"),
              (facts{{"07:05", 35}, {"Keine Verbindung", 20}}));
    EXPECT_EQ(factsIn("Reset in 2 Std. 14 Min." + dot + "morgen 07:05"), (facts{{"07:05", 39}}));
    EXPECT_EQ(factsIn("Session 38 %, Woche 7,5 %"), (facts{{"38 %", 12}, {"7,5 %", 25}}));
    EXPECT_EQ(factsIn("Limit voraussichtlich Mo gegen 14 Uhr"), (facts{{"14 Uhr", 37}, {"Mo", 24}}));
    EXPECT_EQ(factsIn("am meisten: Mittwoch \u00b7 von 50 \u00b7 Monat"), (facts{{"Mittwoch", 20}}));
    EXPECT_EQ(factsIn("\u26a0 Server-Fehler (HTTP 503)"), (facts{{"Server-Fehler (HTTP 503)", 28}}));
    scopedStyle en(enUS);
    EXPECT_EQ(factsIn("As of 7:05 PM" + dot + "via Home Assistant"), (facts{{"7:05 PM", 13}}));
    EXPECT_EQ(factsIn("the limit is expected Mon around 2 PM"), (facts{{"2 PM", 37}, {"Mon", 25}}));
    EXPECT_EQ(factsIn("\u26a0 Too many requests \u2013 trying again later"), (facts{{"Too many requests", 21}}));
}
