// Both languages fit: every window in the states the scene tests draw,
// painted once in German and once in English and measured with the real
// fonts on a device context at 96 and 144 DPI. A one-line text the
// renderer would cut with an ellipsis (wider than its box in device pixels)
// may be cut in English only where the German one is cut too.
#include <gtest/gtest.h>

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
        out.push_back({L + "error over data", [base, now] {
                           mainView v = base();
                           v.lastUsage = fullUsage(now);
                           v.lastErr = errRate;
                           return mainScene(v);
                       }});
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
                               v.upd = avail ? updRowState{tr("Neu: v{1} (installiert: v{2})", "1.10.0", "1.5.1"),
                                                           colAccent, true}
                                             : updRowState{tr("Installiert: v{1} \u00b7 gepr\u00fcft {2}", "1.5.1",
                                                              "Mon 12/28 11:59 PM"),
                                                           colDim, false};
                               return optScene(v);
                           }});
        }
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

// The one-line texts of a painted scene that are wider than their box at
// the DPI, by their place in the draw list.
std::map<size_t, std::string> cutTexts(HDC dc, const scene& s, int dpi) {
    canvas c;
    c.measure = dcMeasure(dc, dpi);
    paintScene(c, s);
    std::map<size_t, std::string> out;
    const double k = scaleOf(dpi);
    for (size_t i = 0; i < c.cmds.size(); ++i) {
        const drawCmd& d = c.cmds[i];
        if (d.kind != op::text || (d.flags & (singleLine | endEllipsis)) != (singleLine | endEllipsis)) continue;
        const pxrect p = pxRect(d.x, d.y, d.w, d.h, k);
        SelectObject(dc, fontHandle(d.font, dpi));
        const std::wstring w = u16(d.text);
        RECT rc{0, 0, 0, 0};
        DrawTextW(dc, w.data(), int(w.size()), &rc, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
        if (rc.right > p.right - p.left) out[i] = d.text;
    }
    return out;
}

}  // namespace

TEST(Fits, NoEnglishTextCutWhereTheGermanOneIsNot) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    std::tm tm{};
    tm.tm_year = 125, tm.tm_mon = 2, tm.tm_mday = 10, tm.tm_hour = 14, tm.tm_min = 26;  // a Monday afternoon
    const timept now = fromLocalTm(tm);
    for (int dpi : {96, 144})
        for (const fitCase& f : cases(now)) {
            SCOPED_TRACE(f.what + " at " + std::to_string(dpi));
            std::map<size_t, std::string> de, en;
            size_t deCount = 0, enCount = 0;
            {
                scopedStyle st(textStyle{});
                const scene s = f.build();
                de = cutTexts(dc, s, dpi);
                deCount = s.elems.size();
            }
            {
                scopedStyle st(enUS);  // a 12-hour clock with its designators: the longer times
                const scene s = f.build();
                en = cutTexts(dc, s, dpi);
                enCount = s.elems.size();
            }
            EXPECT_EQ(deCount, enCount) << "the same elements in both";
            for (const auto& [i, text] : en)
                EXPECT_TRUE(de.contains(i)) << "cut in English only: \"" << text << "\"";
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
        const std::map<size_t, std::string> cut = cutTexts(dc, s, dpi);
        EXPECT_EQ(cut, (std::map<size_t, std::string>{{1, "Always on top"}})) << dpi;
    }
    DeleteDC(dc);
}
