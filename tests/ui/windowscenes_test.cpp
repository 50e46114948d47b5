// The windows' scenes: sound in every state of each window's table (see
// scenecheck.h), the tree a screen reader gets (roles, names, groups, states),
// ids that stay, the events between two snapshots, the keyboard going once
// round, and the focus ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "charts.h"
#include "compact.h"
#include "drawfind.h"
#include "mainwindow.h"
#include "optionspanel.h"
#include "release.h"
#include "scene.h"
#include "scenecheck.h"
#include "statswindow.h"
#include "appinfo.h"
#include "testutil.h"
#include "texts.h"

namespace {

// One line per element: id, role, name, value, state, parent, action.
std::vector<std::string> tree(const scene& s) {
    std::vector<std::string> out;
    for (const elem& e : s.elems)
        out.push_back(e.id + " " + std::to_string(int(e.role)) + " " + e.name + " | " + e.value + " | " +
                      std::to_string(e.state & (spokenStates | accFocused)) + " <" + e.parent + "> " + e.action);
    return out;
}

// ================================================================ main window

struct MainScene : ::testing::Test {
    scopedTZ tz{"Europe/Berlin"};
    timept now = localAt(2025, 3, 10, 14, 26);

    mainView base() const {
        mainView v;
        v.now = now;
        v.icon = 0x1234;
        return v;
    }
    std::shared_ptr<usage> full() const {
        auto u = sampleUsage(now, 37.5, 62);
        u->session.resets = addSeconds(now, 3600 + 60 * 20);
        u->credits = credits{12.5, 50, 25};
        u->extra = {win("seven_day_opus", "Woche \u00b7 Opus", 81)};
        return u;
    }
    forecast pace() const { return forecast{10, addSeconds(now, 3600), addSeconds(now, 7200)}; }
    // Snapshots that bring out every element and every look of it: no data,
    // errors, data with extras and credits, kept on top, an update, each
    // control under the mouse, a card's forecast, a button's tooltip, the
    // focus with cues.
    std::vector<std::pair<std::string, mainView>> views() const {
        std::vector<std::pair<std::string, mainView>> out;
        for (bool small : {false, true}) {
            const std::string L = small ? "compact " : "large ";
            mainView v = base();
            v.compactOpt = small;
            out.push_back({L + "loading", v});
            for (const error& e : {error(errNet), error(errNoToken), error(errHANoSensor)}) {
                mainView x = v;
                x.lastErr = e;
                out.push_back({L + "error without data " + e.message(), x});
            }
            mainView d = v;
            d.lastUsage = full();
            d.sessionPace = pace();
            out.push_back({L + "full", d});
            for (const char* id : {"pin", "opt", "min", "close", "stats", "refresh", "card:session", "card:week"}) {
                mainView h = d;
                h.hover = id;
                out.push_back({L + "hover " + id, h});
                h.tip = id;
                out.push_back({L + "tooltip " + id, h});
                h.focus = id, h.cues = true;
                out.push_back({L + "focus " + id, h});
            }
            // The week's forecast under the mouse, to the day and to the hour
            // ("Mi gegen 14 Uhr"); waiting for the network after a wake.
            for (bool hour : {false, true}) {
                mainView k = d;
                forecast f{10, addSeconds(now, 86400 * 2), addSeconds(now, 86400 * 4), limitWindow::week};
                f.walked = f.toTheHour = hour;
                k.weekPace = f;
                k.hover = k.tip = "card:week";
                out.push_back({L + (hour ? "week forecast to the hour" : "week forecast"), k});
            }
            mainView n = d;
            n.waitingNet = true;
            out.push_back({L + "waiting for the network", n});
            mainView e = d;
            e.lastErr = errRate;
            e.onTop = true;
            out.push_back({L + "error over data, on top", e});
            // A name too long for the compact footer gives way to a word for it beside the time.
            e.lastErr = errHANet;
            out.push_back({L + "long error over data", e});
            mainView u = v;
            u.lastUsage = sampleUsage(now);
            u.updAvail = true;
            u.latest = "1.6.0";
            u.hover = u.tip = u.focus = "update";
            u.cues = true;
            out.push_back({L + "update", u});
        }
        return out;
    }
};

TEST_F(MainScene, SoundInEveryState) {
    for (const auto& [what, v] : views()) {
        const scene s = mainScene(v);
        EXPECT_EQ(s.w, winW(v));
        EXPECT_EQ(s.h, winHeight(v));
        expectSound(s, what);
        expectWords(s, what);
    }
}

// Every element of every state, the explanation box, the credit card, the
// extra rows, the compact rows, the title buttons and the footer's, moved:
// what it draws goes with it.
TEST_F(MainScene, EveryElementDrawsInItsBox) {
    for (const auto& [what, v] : views()) expectDrawnInItsBox(mainScene(v), what, [](const elem&) { return false; });
}

// The record as a fetch in the current language labels it.
mainView relabelled(mainView v) {
    if (v.lastUsage) {
        auto u = std::make_shared<usage>(*v.lastUsage);
        relabel(*u);
        v.lastUsage = std::move(u);
    }
    return v;
}

// The check finds German: the words that give it away are the table's
// own, and a German scene does not pass.
TEST_F(MainScene, TheEnglishCheckFindsGerman) {
    for (const char* w : {"Woche", "Stand", "Schlie\u00dfen", "Uhr", "Tagen", "Aktualisieren", "Statusleiste"})
        EXPECT_TRUE(germanOnlyWords().contains(w)) << w;
    for (const char* w : {"Session", "Limit", "Claude", "Zeigwerk", "Token", "Deutsch", "English"})
        EXPECT_FALSE(germanOnlyWords().contains(w)) << w;
    mainView v = base();
    v.lastUsage = full();
    const std::vector<std::string> found = germanIn(mainScene(v));
    EXPECT_NE(std::find(found.begin(), found.end(), "card:week name: Woche (alle Modelle)"), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), "close name: Schlie\u00dfen"), found.end());
}

// The words check refuses the screen's short forms, anywhere, as a weekday
// or after a number, and lets whole words, times and percentages pass; the card's
// shown reset line has them, its spoken one not.
TEST_F(MainScene, TheWordsCheckFindsShortForms) {
    const struct {
        const char* text;
        std::vector<std::string> found;
    } rows[] = {
        {"Reset in 2 Std. 14 Min. \u00b7 15:46", {"Std.", "Min."}},
        {"3 T. 0 Std.", {"Std.", "3 T."}},
        {"\u00d8 37,5 Session-%", {"\u00d8"}},
        {"Avg. per day", {"Avg."}},
        {"(z. B. direkt nach einem Neustart)", {"z. B."}},
        {"Session (5 h)", {"5 h"}},
        {"Reset in 3 d 0 h", {"3 d", "0 h"}},
        {"2 min", {"2 min"}},
        {"2 Min", {"2 Min"}},
        {"Limit voraussichtlich Mo gegen 14 Uhr", {"Mo"}},
        {"Average usage by weekday \u00b7 highest: Wed", {"Wed"}},
        {"Mon 1/5 7:05 AM", {"Mon"}},
        {"Limit voraussichtlich Montag gegen 14 Uhr \u00b7 Sonntag \u00b7 Monat", {}},
        {"Reset in 2 Stunden 14 Minuten \u00b7 15:46", {}},
        {"Session, 5 hours \u00b7 38% \u00b7 38 %", {}},
        {"h\u00f6chster Wert 80 % \u00b7 d 7 days \u00b7 7:05 AM", {}},
    };
    for (const auto& r : rows) EXPECT_EQ(shortFormsIn(r.text), r.found) << r.text;
    mainView v = base();
    v.lastUsage = full();
    const scene s = mainScene(v);
    const elem* card = sceneFind(s, "card:session");
    EXPECT_FALSE(shortFormsIn(shownDescription(*card)).empty()) << shownDescription(*card);
    EXPECT_TRUE(shortFormsIn(card->description).empty()) << card->description;
}

// In English, under either clock, every state says and draws English only,
// with the ids of the German scene: a screen reader's element and the
// Windows layer's number for it do not hang on the language.
TEST_F(MainScene, EnglishInEveryState) {
    std::vector<std::vector<std::string>> german;
    for (const auto& [what, v] : views()) german.push_back(idsOf(mainScene(v)));
    for (const textStyle& st : {enUS, enGB}) {
        scopedStyle en(st);
        size_t k = 0;
        for (const auto& [what, v] : views()) {
            const scene s = mainScene(relabelled(v));
            expectEnglish(s, what + " " + st.time);
            expectSound(s, what + " " + st.time);
            EXPECT_EQ(idsOf(s), german[k++]) << what;
            expectWords(s, what + " " + st.time);
        }
    }
}

TEST_F(MainScene, TheLargeLayoutsTree) {
    mainView v = base();
    v.lastUsage = full();
    v.onTop = true;
    using enum accRole;
    auto r = [](accRole x) { return " " + std::to_string(int(x)) + " "; };
    const std::string status = statusText({false, v.lastUsage.get(), {}, ""}).text;
    const std::vector<std::string> want = {
        "title" + r(titleBar) + "Zeigwerk |  | 0 <> ",
        "pin" + r(toggleButton) + "Immer im Vordergrund |  | 1 <title> pin",
        "opt" + r(pushButton) + "Optionen |  | 0 <title> opt",
        "min" + r(pushButton) + "Minimieren |  | 0 <title> min",
        "close" + r(pushButton) + "Schlie\u00dfen |  | 0 <title> close",
        "card:session" + r(progressBar) + "Session, 5 Stunden | 38 % | 0 <> ",
        "card:week" + r(progressBar) + "Woche (alle Modelle) | 62 % | 0 <> ",
        "card:credits" + r(progressBar) + "Extra-Guthaben (Monat) | 25 % | 0 <> ",
        "card:seven_day_opus" + r(progressBar) + "Woche \u00b7 Opus | 81 % | 0 <> ",
        "footer" + r(statusBar) + "Statusleiste | " + status + " | 0 <> ",
        "stats" + r(pushButton) + "Statistik |  | 0 <footer> stats",
        "refresh" + r(pushButton) + "Aktualisieren |  | 0 <footer> refresh",
    };
    EXPECT_EQ(tree(mainScene(v)), want);
}

// The forecast the mouse sees in a tooltip is the card's description too,
// after the reset line, as one sentence: what a screen reader says of the
// card, in words, while the card shows the short forms.
TEST_F(MainScene, CardsDescribeResetAndForecast) {
    const struct {
        textStyle st;
        const char *shown, *spoken, *paced;
    } rows[] = {
        {textStyle{}, "Reset in 1 Std. 20 Min. \u00b7 15:46", "Reset in 1 Stunde 20 Minuten \u00b7 15:46",
         "Reset-Zeit unbekannt \u00b7 Bei diesem Tempo Limit um 15:26, 1 Stunde vor dem Reset"},
        {enUS, "Reset in 1 h 20 min \u00b7 3:46 PM", "Reset in 1 hour 20 minutes \u00b7 3:46 PM",
         "Reset time unknown \u00b7 At this pace the limit is reached at 3:26 PM, 1 hour before the reset"},
    };
    for (const auto& r : rows) {
        scopedStyle style(r.st);
        mainView v = base();
        v.lastUsage = full();
        v = relabelled(v);
        const scene plain = mainScene(v);
        const elem* session = sceneFind(plain, "card:session");
        EXPECT_EQ(session->description, r.spoken);
        EXPECT_EQ(shownDescription(*session), r.shown);
        EXPECT_EQ(sceneFind(plain, "card:week")->description, tr("Reset-Zeit unbekannt"));
        EXPECT_EQ(sceneFind(plain, "card:credits")->description, creditSub(*v.lastUsage->credits, false));
        v.weekPace = pace();
        const scene s = mainScene(v);
        EXPECT_EQ(sceneFind(s, "card:week")->description, r.paced);
        EXPECT_TRUE(sceneFind(s, "card:week")->tooltip);
        EXPECT_FALSE(sceneFind(s, "card:session")->tooltip) << "no forecast, no tooltip";
    }
}

TEST_F(MainScene, CompactRowsAreNamedAsDrawn) {
    mainView v = base();
    v.compactOpt = true;
    v.lastUsage = full();
    const scene s = mainScene(v);
    // A further window's row shows its model and names its week, as the large layout does.
    const struct {
        const char *id, *name, *shown, *value;
    } rows[] = {{"card:session", "Session", "Session", "38 %"},
                {"card:week", "Woche", "Woche", "62 %"},
                {"card:credits", "Extra", "Extra", "25 %"},
                {"card:seven_day_opus", "Woche \u00b7 Opus", "Opus", "81 %"}};
    for (const auto& r : rows) {
        const elem* e = sceneFind(s, r.id);
        ASSERT_TRUE(e) << r.id;
        EXPECT_EQ(e->role, accRole::progressBar);
        EXPECT_EQ(e->name, r.name);
        EXPECT_EQ(shownName(*e), r.shown);
        EXPECT_EQ(e->value, r.value) << r.name;
    }
    EXPECT_EQ(sceneFind(s, "card:session")->description, "Reset in 1 Stunde 20 Minuten");
    EXPECT_EQ(shownDescription(*sceneFind(s, "card:session")), "Reset in 1 Std. 20 Min.");
    EXPECT_EQ(sceneFind(s, "card:credits")->description, creditSub(*v.lastUsage->credits, true));
}

TEST_F(MainScene, StatesTextsAndTheUpdateNotice) {
    const struct {
        std::string what;
        std::function<void(mainView&)> set;
        const char* id;
        accRole role;
        const char* name;
        const char* value;
        const char* action;
    } rows[] = {
        {"loading", [](mainView&) {}, "explain", accRole::staticText, "Lade Nutzungsdaten \u2026", "", ""},
        {"compact loading", [](mainView& v) { v.compactOpt = true; }, "loading", accRole::staticText,
         "Lade \u2026", "", ""},
        {"error", [](mainView& v) { v.lastErr = errNet; }, "explain", accRole::staticText, "Keine Verbindung", "", ""},
        {"error: the status line says nothing", [](mainView& v) { v.lastErr = errNet; }, "footer",
         accRole::statusBar, "Statusleiste", "", ""},
        {"update large",
         [](mainView& v) {
             v.lastUsage = sampleUsage(v.now);
             v.updAvail = true, v.latest = "1.6.0";
         },
         "update", accRole::pushButton, "Update auf Version 1.6.0 verf\u00fcgbar", "", "update"},
        {"update compact",
         [](mainView& v) {
             v.lastUsage = sampleUsage(v.now);
             v.compactOpt = true, v.updAvail = true, v.latest = "1.6.0";
         },
         "update", accRole::pushButton, "Update auf Version 1.6.0", "", "update"},
        {"compact status", [this](mainView& v) { v.lastUsage = sampleUsage(now), v.compactOpt = true; }, "footer",
         accRole::statusBar, "Statusleiste", "Stand 14:26", ""},
    };
    for (const auto& r : rows) {
        mainView v = base();
        r.set(v);
        const scene s = mainScene(v);
        const elem* e = sceneFind(s, r.id);
        ASSERT_TRUE(e) << r.what << ": " << ::testing::PrintToString(tree(s));
        EXPECT_EQ(e->role, r.role) << r.what;
        EXPECT_EQ(e->name, r.name) << r.what;
        EXPECT_EQ(e->value, r.value) << r.what;
        EXPECT_EQ(e->action, r.action) << r.what;
    }
    // The error's explanation comes as the description.
    mainView v = base();
    v.lastErr = errNet;
    EXPECT_EQ(sceneFind(mainScene(v), "explain")->description, errHelp(errNet, false));
    // Before the first data the compact layout draws no footer, and offers none.
    v = base();
    v.compactOpt = true;
    EXPECT_FALSE(sceneFind(mainScene(v), "stats"));
}

// The same state gives the same ids, whatever the mouse, the keyboard and
// the clock do meanwhile.
TEST_F(MainScene, IdsStayAcrossSnapshotsOfOneState) {
    for (const auto& [what, v] : views()) {
        mainView later = v;
        later.now = addSeconds(v.now, 61);
        later.hover = "min", later.focus = "close", later.tip = "min", later.cues = !v.cues;
        EXPECT_EQ(idsOf(mainScene(later)), idsOf(mainScene(v))) << what;
    }
}

// What a screen reader is told between two snapshots of the main window.
TEST_F(MainScene, EventsBetweenTwoSnapshots) {
    mainView before = base();
    before.lastUsage = sampleUsage(now, 37.5, 62);
    using enum change;
    const struct {
        const char* what;
        std::function<void(mainView&)> set;
        std::vector<sceneEvent> want;
    } rows[] = {
        {"the same snapshot", [](mainView&) {}, {}},
        {"a fetch: a card's value and the status line",
         [this](mainView& v) {
             v.lastUsage = sampleUsage(now, 40, 62);
             v.fetching = true;
         },
         {{value, "card:session"}, {value, "footer"}}},
        {"kept on top", [](mainView& v) { v.onTop = true; }, {{state, "pin"}}},
        {"an update: a button in the footer", [](mainView& v) { v.updAvail = true, v.latest = "1.6.0"; },
         {{reorder, "footer"}, {value, "footer"}}},
        {"a credit card more",
         [this](mainView& v) {
             auto u = sampleUsage(now, 37.5, 62);
             u->credits = credits{1, 50, 2};
             v.lastUsage = u;
         },
         {{reorder, ""}}},
        {"the focus on the gear", [](mainView& v) { v.focus = "opt"; }, {{focus, "opt"}}},
        {"the mouse over a card and a tooltip: nothing to say",
         [](mainView& v) { v.hover = "card:session", v.tip = "card:session"; }, {}},
    };
    for (const auto& r : rows) {
        mainView after = before;
        r.set(after);
        EXPECT_EQ(sceneDiff(mainScene(before), mainScene(after)), r.want) << r.what;
    }
}

// The icon-only buttons say their name in the card-style tooltip once the
// mouse rested on them: one line in a box of the tooltip colour, inside the
// window and clear of the button; nothing while the mouse only arrived, and
// nothing for the large layout's refresh, which has its word.
TEST_F(MainScene, TooltipsOfTheIconOnlyButtons) {
    for (bool small : {false, true}) {
        mainView v = base();
        v.compactOpt = small;
        v.lastUsage = sampleUsage(now);
        std::vector<std::string> shown;
        for (const char* id : {"pin", "opt", "min", "close", "stats", "refresh"}) {
            mainView arrived = v;
            arrived.hover = id;
            mainView rested = arrived;
            rested.tip = id;
            const canvas before = paint(arrived), after = paint(rested);
            ASSERT_GE(after.cmds.size(), before.cmds.size());
            EXPECT_TRUE(std::equal(before.cmds.begin(), before.cmds.end(), after.cmds.begin())) << id;
            const std::vector<drawCmd> extra(after.cmds.begin() + long(before.cmds.size()), after.cmds.end());
            if (extra.empty()) continue;
            shown.push_back(id);
            ASSERT_EQ(extra.size(), 2u) << id;
            const scene s = mainScene(rested);
            const drawCmd& box = extra[0];
            EXPECT_EQ(box.kind, op::round);
            EXPECT_EQ(box.color, colTooltip);
            EXPECT_EQ(extra[1].text, sceneFind(s, id)->name);
            const area b = sceneFind(s, id)->box;
            EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.w <= s.w && box.y + box.h <= s.h) << id;
            EXPECT_TRUE(box.y >= b.y + b.h || box.y + box.h <= b.y) << id << ": the tooltip covers its button";
        }
        EXPECT_EQ(shown, small ? (std::vector<std::string>{"pin", "opt", "min", "close", "stats", "refresh"})
                               : (std::vector<std::string>{"pin", "opt", "min", "close", "stats"}))
            << small;
    }
}

// The ring with cues only, around the focused element, the rest as before.
TEST_F(MainScene, FocusRingOnlyWithCues) {
    mainView v = base();
    v.lastUsage = sampleUsage(now);
    const canvas plain = paint(v);
    const struct {
        const char* focus;
        bool cues;
    } quiet[] = {{"stats", false}, {"", true}, {"update", true}, {"card:session", true}};
    for (const auto& q : quiet) {
        mainView f = v;
        f.focus = q.focus, f.cues = q.cues;
        EXPECT_EQ(paint(f).cmds, plain.cmds) << q.focus << " " << q.cues;
    }
    for (bool small : {false, true}) {
        mainView f = v;
        f.compactOpt = small;
        f.focus = "stats", f.cues = true;
        mainView g = f;
        g.cues = false;
        const canvas c = paint(f), before = paint(g);
        ASSERT_EQ(c.cmds.size(), before.cmds.size() + 4) << small;
        EXPECT_TRUE(std::equal(before.cmds.begin(), before.cmds.end(), c.cmds.begin()));
        // 3 units out all round, cut off by the window's bottom edge.
        const area b = statsButton(f, winW(f), winHeight(f));
        const float l = float(b.x - 3), t = float(b.y - 3), r = float(b.x + b.w + 3), btm = float(winHeight(f));
        const box want[4] = {{l, t, r - l, 2}, {l, btm - 2, r - l, 2}, {l, t + 2, 2, btm - t - 4}, {r - 2, t + 2, 2, btm - t - 4}};
        for (int i = 0; i < 4; ++i) {
            const drawCmd& d = c.cmds[before.cmds.size() + size_t(i)];
            EXPECT_EQ(d.kind, op::rect);
            EXPECT_EQ(d.color, colRing);
            EXPECT_TRUE(sameBox(d, want[i])) << small << " side " << i << ": " << d.x << "," << d.y << " " << d.w
                                             << "x" << d.h;
        }
        EXPECT_TRUE(sceneFind(mainScene(f), "stats")->state & accFocused);
    }
}

// ================================================================ options panel

// A panel over w with the update row's state.
optView panelOf(const workCopy& w, updRowState upd = {"Installiert", colDim, false}) {
    optView v;
    v.work = &w;
    v.upd = std::move(upd);
    return v;
}

struct OptScene : ::testing::Test {
    const std::string own = "sk-ant-oat01-SECRETSECRETSECRET-tail", ha = "eyJhbGciOiJIUzI1NiJ9.SECRET.sig";
    workCopy copy(int src) const {
        workCopy w = workFrom(options{}, false, own, ha);
        w.optInts["src"] = src;
        return w;
    }
    // Every source (which fields are on), with and without an update, each
    // control under the mouse, with its tooltip, and with the focus; a
    // refused address paste. f(what, scene); the update row's status as the
    // release check words it, with upd(avail).
    template <class F, class U>
    void eachState(F&& f, U&& upd) const {
        for (int src : {0, 1, 2})
            for (bool avail : {false, true}) {
                workCopy w = copy(src);
                w.haURLRefused = src == 2 && avail;
                const optView v = panelOf(w, upd(avail));
                const std::string what = "source " + std::to_string(src) + (avail ? " update" : "");
                const scene s = optScene(v);
                f(what, s);
                for (const elem& e : s.elems) {
                    if (e.action.empty()) continue;
                    optView h = v;
                    h.hover = h.tip = h.focus = e.id;
                    h.cues = true;
                    f(what + " at " + e.id, optScene(h));
                }
            }
    }
};

// The update row as the release check words it, in the language of the moment.
updRowState updateRows(bool avail) {
    if (avail) return updRow([] { return oneLine(tr("Neu: v{1} (installiert: v{2})", "9.9", "1.5.1"), colAccent); }, true);
    return updRow([] { return checkedLine(tr("morgen {1}", "07:05")); }, false);
}

// Every kind of row moved, each kind of control lit and focused, the
// address typed in with a selection and with the caret alone, a refused
// paste: what each element draws goes with it; and the caret the Windows
// layer is given, and a press into the field, follow the field's box.
TEST_F(OptScene, EveryElementDrawsInItsBox) {
    auto groups = [](const elem& e) { return e.id.starts_with("field:"); };
    for (int src : {0, 1, 2})
        for (bool avail : {false, true}) {
            workCopy w = copy(src);
            w.haURLRefused = src == 2 && avail;
            const optView v = panelOf(w, updateRows(avail));
            const std::string what = "source " + std::to_string(src) + (avail ? " update" : "");
            expectDrawnInItsBox(optScene(v), what, groups);
            for (const char* id : {"close", "tog:auto", "seg:src:1", "paste:tok", "clear:haurl", "updbtn", "save"}) {
                optView h = v;
                h.hover = h.tip = h.focus = id;
                h.cues = true;
                expectDrawnInItsBox(optScene(h), what + " at " + id, groups);
            }
        }
    // The address field, and a named profile's folder field with the
    // profile's name in the title.
    const panelHost host{{}, {}, {}, {}, {}, {}, {}, fixedMeasure};
    for (const char* field : {typedField, typedFolder})
        for (bool selected : {true, false}) {
            const bool folder = field == std::string_view(typedFolder);
            workCopy w = copy(folder ? 0 : 2);
            w.named = folder;
            w.haURLEdit = "http://ha.lan", w.configDirEdit = "http://ha.lan";
            typingFollows(w, field, host);
            if (!selected) typingKey(w, typedKey::home, host);
            optView v = panelOf(w);
            v.focus = field, v.cues = true;
            if (folder) v.profile = "Arbeit";
            scene s = optScene(v);
            const std::string what = std::string(field) + (selected ? " typed, all selected" : " typed, the caret at the start");
            expectDrawnInItsBox(s, what, groups);

            const std::optional<area> caret = typingCaret(w, s, host);
            ASSERT_TRUE(caret) << what;
            area& box = s.elems[size_t(sceneIndex(s, field))].box;
            box.x += 40, box.y -= 30;
            const std::optional<area> moved = typingCaret(w, s, host);
            ASSERT_TRUE(moved) << what;
            EXPECT_EQ(std::pair(moved->x, moved->y), std::pair(caret->x + 40, caret->y - 30)) << what;
            // Four characters in, where the moved field shows them.
            typingClick(w, s, box.x + 12 + fixedMeasure("http", font(false, "Consolas", 8.5)) + 1, host, false,
                        folder ? "cfgdir" : "haurl");
            EXPECT_EQ(w.urlTyping->edit.caret, 4u) << what;
        }
}

TEST_F(OptScene, SoundInEveryState) {
    eachState(
        [](const std::string& what, const scene& s) {
            EXPECT_EQ(s.w, optWidth);
            EXPECT_EQ(s.h, optPanelH());
            expectSound(s, what);
            expectWords(s, what);
        },
        updateRows);
}

// In English every state, and the refused paste's note, is English, with
// the German scene's ids; the update row as the release check words it in
// English.
TEST_F(OptScene, EnglishInEveryState) {
    std::map<std::string, std::vector<std::string>> german;
    eachState([&](const std::string& what, const scene& s) { german[what] = idsOf(s); },
              updateRows);
    scopedStyle en(enUS);
    eachState(
        [&](const std::string& what, const scene& s) {
            expectEnglish(s, what);
            expectSound(s, what);
            EXPECT_EQ(idsOf(s), german[what]) << what;
            expectWords(s, what);
        },
        updateRows);
    workCopy w = copy(1);
    w.tokenRefused = true;
    const scene s = optScene(panelOf(w));
    EXPECT_EQ(sceneFind(s, "text:tok")->value, "Too long for a token");
    EXPECT_EQ(sceneFind(s, "choice:lang")->name, "Language");
    EXPECT_EQ(sceneFind(s, "seg:lang:0")->name, "Deutsch") << "each language in its own";
    EXPECT_EQ(sceneFind(s, "seg:lang:1")->name, "English");
}

// A choice is a group named by its row label whose options are radio
// buttons, the chosen one checked: "5 Min" is heard as that of "Abruf alle"
// or of "Danach minimieren".
TEST_F(OptScene, ChoicesAreNamedGroupsOfCheckedRadioButtons) {
    workCopy w = copy(1);
    w.optInts["interval"] = 10;
    w.optInts["hide"] = 5;
    const scene s = optScene(panelOf(w));
    const struct {
        const char *group, *name;
        std::vector<std::string> options;
        int chosen;
    } rows[] = {
        // Said in whole words, shown short.
        {"choice:interval", "Abruf alle", {"2 Minuten", "5 Minuten", "10 Minuten", "15 Minuten"}, 2},
        {"choice:icon", "Icon zeigt", {"Session", "Woche", "Beides"}, 0},
        {"choice:size", "Fenster", {"Kompakt", "Gro\u00df"}, 0},
        {"choice:hide", "Danach minimieren", {"nie", "1 Minute", "5 Minuten", "15 Minuten"}, 2},
        {"choice:src", "Quelle", {"Home Assistant", "Claude Code", "Token"}, 2},
    };
    for (const auto& r : rows) {
        const elem* g = sceneFind(s, r.group);
        ASSERT_TRUE(g) << r.group;
        EXPECT_EQ(g->role, accRole::grouping);
        EXPECT_EQ(g->name, r.name);
        std::vector<std::string> names;
        for (int i : membersOf(s, r.group)) {
            const elem& o = s.elems[size_t(i)];
            EXPECT_EQ(o.role, accRole::radioButton) << o.id;
            const unsigned want = int(names.size()) == r.chosen ? accChecked | accSelected : 0u;
            EXPECT_EQ(o.state & spokenStates, want) << o.id;
            names.push_back(o.name);
        }
        EXPECT_EQ(names, r.options) << r.group;
    }
    EXPECT_EQ(shownName(*sceneFind(s, "seg:interval:0")), "2 Min");
}

// A field's buttons sit in the field's group, so that "Einfügen" is the
// address's, the token's or the own token's; the field is read-only, shows
// the token only masked, and is off with inert buttons for another source.
TEST_F(OptScene, FieldsGroupTheirButtonsAndNeverShowAToken) {
    const workCopy w = copy(1);  // own token: its field on, Home Assistant's off
    const scene s = optScene(panelOf(w));
    const struct {
        const char *key, *name;
        std::string value;
        const char* clear;
        bool on;
    } rows[] = {
        {"tok", "Eigener Token", maskToken(own), "Leeren", true},
        {"hatok", "Home Assistant: Zugangstoken", maskToken(ha), "Leeren", false},
        {"haurl", "Home Assistant: Adresse", w.haURLEdit, "Standard", false},
    };
    for (const auto& r : rows) {
        const std::string key = r.key;
        const elem* g = sceneFind(s, "field:" + key);
        ASSERT_TRUE(g) << key;
        EXPECT_EQ(g->role, accRole::grouping);
        EXPECT_EQ(g->name, r.name);
        std::vector<std::string> members;
        for (int i : membersOf(s, g->id)) members.push_back(s.elems[size_t(i)].id + " " + s.elems[size_t(i)].name);
        EXPECT_EQ(members, (std::vector<std::string>{"text:" + key + " " + r.name, "paste:" + key + " Einf\u00fcgen",
                                                     "clear:" + key + " " + r.clear}));
        const elem* t = sceneFind(s, "text:" + key);
        EXPECT_EQ(t->role, accRole::text);
        EXPECT_EQ(t->value, r.value) << key;
        EXPECT_EQ(t->state, accReadOnly | (r.on ? 0u : accDisabled)) << key;
        for (const char* b : {"paste:", "clear:"}) {
            const elem* e = sceneFind(s, b + key);
            EXPECT_EQ(e->action, r.on ? e->id : "") << e->id;
            EXPECT_EQ(e->state, r.on ? 0u : accDisabled) << e->id;
        }
    }
    // No part of either token anywhere.
    for (int src : {0, 1, 2}) {
        const workCopy ws = copy(src);
        for (const elem& e : optScene(panelOf(ws)).elems)
            for (const std::string* t : {&e.name, &e.value, &e.description, &e.action, &e.id})
                EXPECT_EQ(t->find("SECRET"), std::string::npos) << *t;
    }
}

TEST_F(OptScene, SwitchesButtonsAndTexts) {
    workCopy w = copy(0);
    w.optFlags["top"] = true;
    w.optFlags["taskbar"] = false;
    const scene s = optScene(panelOf(w, {"Neue Version v1.6.0", colAccent, true}));
    const struct {
        const char* id;
        accRole role;
        std::string name;
        unsigned state;
        const char* parent;
    } rows[] = {
        {"title", accRole::titleBar, "Optionen", 0, ""},
        {"close", accRole::pushButton, "Schlie\u00dfen", 0, "title"},
        {"row:1", accRole::staticText, "AKTUALISIERUNG", 0, ""},
        {"tog:top", accRole::checkBox, "Immer im Vordergrund", accChecked, ""},
        {"tog:taskbar", accRole::checkBox, "Fortschrittsbalken im Taskleisten-Knopf", 0, ""},
        {"updtext", accRole::staticText, "Neue Version v1.6.0", 0, ""},
        {"updbtn", accRole::pushButton, "Zum Download", 0, ""},
        {"version", accRole::staticText, std::string("Version ") + appVersion + " \u00b7 Zeigwerk f\u00fcr Windows", 0, ""},
        {"save", accRole::pushButton, "Speichern", 0, ""},
        {"cancel", accRole::pushButton, "Abbrechen", 0, ""},
    };
    for (const auto& r : rows) {
        const elem* e = sceneFind(s, r.id);
        ASSERT_TRUE(e) << r.id;
        EXPECT_EQ(e->role, r.role) << r.id;
        EXPECT_EQ(e->name, r.name) << r.id;
        EXPECT_EQ(e->state & spokenStates, r.state) << r.id;
        EXPECT_EQ(e->parent, r.parent) << r.id;
    }
}

// Tab goes once round the options panel: every control once in reading
// order, a choice once at its selected option, disabled buttons never.
TEST_F(OptScene, TabGoesOnceRoundInReadingOrder) {
    workCopy w = workFrom(options{}, false, "", "");
    w.optInts["src"] = 0;  // Claude Code: no field is on
    w.optInts["interval"] = 5;
    const scene s = optScene(panelOf(w));
    std::vector<std::string> order;
    std::string focus;
    for (int i = 0; i < 40; ++i) {
        focus = focusKey(s, focus, accKey::tab, false).focus;
        if (!order.empty() && focus == order.front()) break;
        order.push_back(focus);
    }
    const std::vector<std::string> want = {
        "close",       "seg:interval:1", "seg:icon:0", "seg:size:0",      "tog:taskbar", "tog:top", "tog:popup",
        "seg:hide:2",  "tog:upd",        "updbtn",     "tog:notify",      "tog:auto",    "tog:startmin", "seg:src:1",
        "seg:lang:0",  "seg:design:0",   "save",       "cancel",
    };
    EXPECT_EQ(order, want);
    // Shift+Tab the same way back.
    std::vector<std::string> back;
    focus = "";
    for (size_t i = 0; i < want.size(); ++i) back.insert(back.begin(), focus = focusKey(s, focus, accKey::tab, true).focus);
    EXPECT_EQ(back, want);
}

// A press on a switch or an option, as optClick runs it, tells a screen
// reader by id.
TEST_F(OptScene, EventsOfPresses) {
    using enum change;
    const panelHost host{[] { return std::string("http://ha.lan:8123"); }, [] {}, [] {}, [] { return updRowState{}; },
                         [] {}, [] {}, {}, {}};
    const struct {
        const char* press;
        int src;
        std::vector<sceneEvent> want;
    } rows[] = {
        {"tog:top", 0, {{state, "tog:top"}}},
        {"seg:interval:0", 0, {{state, "seg:interval:0"}, {selection, "seg:interval:0"}, {state, "seg:interval:1"}}},
        {"seg:src:0", 0,
         {{state, "seg:src:0"}, {selection, "seg:src:0"}, {state, "seg:src:1"}, {state, "text:haurl"},
          {state, "paste:haurl"}, {state, "clear:haurl"}, {state, "text:hatok"}, {state, "paste:hatok"},
          {state, "clear:hatok"}}},
        {"paste:haurl", 2, {{value, "text:haurl"}}},
    };
    for (const auto& r : rows) {
        workCopy w = copy(r.src);
        w.haURLEdit = "http://x.lan";
        const scene before = optScene(panelOf(w));
        optClick(r.press, w, host);
        EXPECT_EQ(sceneDiff(before, optScene(panelOf(w))), r.want) << r.press;
    }
}

// ================================================================ statistics window

struct StatScene : ::testing::Test {
    scopedTZ tz{"Europe/Berlin"};
    timept now = localAt(2025, 3, 10, 14, 26);  // a Monday
    std::vector<sample> hist;

    StatScene() {
        for (int i = 0; i < 12; ++i) {
            sample s;
            s.t = addSeconds(now, -3600 * (11 - i));
            s.sess = 3.0 * i + 5, s.week = 30 + i, s.extra = i < 6 ? -1 : 10 + i;
            s.sReset = addSeconds(now, 3600);
            hist.push_back(s);
        }
    }
    statsView view(int tab, int range) const {
        statsView v;
        v.hist = hist;
        v.now = now;
        v.st.tab = tab, v.st.range = range;
        return v;
    }
    std::vector<std::pair<std::string, statsView>> views() const;
};

// Every tab and range, the mouse over the plot, a bar and the controls,
// tooltips and the focus; the panel's notices; five tiles.
std::vector<std::pair<std::string, statsView>> StatScene::views() const {
    std::vector<std::pair<std::string, statsView>> views;
    for (int tab = 0; tab < 3; ++tab)
        for (int range = 0; range < 3; ++range)
            for (auto [x, y] : {std::pair{-1, -1}, {300, 300}, {100, 420}, {600, 250}}) {
                statsView v = view(tab, range);
                v.hoverX = x, v.hoverY = y;
                v.hover = x < 0 ? "" : "chart";
                views.push_back({"tab " + std::to_string(tab) + " range " + std::to_string(range) + " mouse " +
                                     std::to_string(x),
                                 v});
            }
    for (const char* id : {"close", "tab1", "rng2"}) {
        statsView v = view(1, 1);
        v.hover = v.tip = v.focus = id;
        v.cues = true;
        views.push_back({std::string("at ") + id, v});
    }
    statsView empty = view(0, 1);
    empty.hist = {};
    views.push_back({"too little", empty});
    empty.haSource = true;
    views.push_back({"Home Assistant loading", empty});
    empty.haLoaded = true, empty.haErr = errHANoSensor;
    views.push_back({"Home Assistant failed", empty});
    statsView credit = view(0, 1);
    auto u = sampleUsage(now);
    u->credits = credits{12.5, 50, 25};
    credit.lastUsage = u;
    views.push_back({"five tiles", credit});
    return views;
}

// Every tab, range and notice, the mouse over the lines and over a bar, the
// tiles: what each element draws goes with it, a bar's column, value, label
// and tooltip with the bar, the chart's axis, lines and crosshair with the
// chart.
TEST_F(StatScene, EveryElementDrawsInItsBox) {
    // A bar of 0 without a label under it shows nothing.
    auto groups = [](const elem& e) {
        return e.id == "tabs" || e.id == "ranges" || e.id.starts_with("line:") || (e.id.starts_with("bar:") && e.value == "0 %");
    };
    for (const auto& [what, v] : views()) expectDrawnInItsBox(statsScene(v), what, groups);
}

TEST_F(StatScene, SoundInEveryState) {
    for (const auto& [what, v] : views()) {
        const scene s = statsScene(v);
        EXPECT_EQ(s.w, statsW);
        EXPECT_EQ(s.h, statsH);
        expectSound(s, what);
        expectWords(s, what);
    }
}

// In English, under either clock, every state says and draws English only,
// with the German scene's ids (the chart's lines are named by their series,
// not by their label); the hours follow the locale's clock.
TEST_F(StatScene, EnglishInEveryState) {
    std::vector<std::vector<std::string>> german;
    for (const auto& [what, v] : views()) german.push_back(idsOf(statsScene(v)));
    for (const textStyle& st : {enUS, enGB}) {
        scopedStyle en(st);
        size_t k = 0;
        for (const auto& [what, v] : views()) {
            const scene s = statsScene(v);
            expectEnglish(s, what + " " + st.time);
            expectSound(s, what + " " + st.time);
            EXPECT_EQ(idsOf(s), german[k++]) << what;
            expectWords(s, what + " " + st.time);
        }
    }
    const struct {
        const textStyle* st;
        const char *bar, *title, *since;
    } rows[] = {
        {&enUS, "2:00 PM to 3:00 PM", "Average usage by hour \u00b7 busiest hour: ", "Since 3/10 3:26 AM \u00b7 100% = "},
        {&enGB, "14:00 to 15:00", "Average usage by hour \u00b7 busiest hour: ", "Since 10/03 03:26 \u00b7 100% = "},
    };
    for (const auto& r : rows) {
        scopedStyle en(*r.st);
        const scene s = statsScene(view(2, 1));
        EXPECT_EQ(sceneFind(s, "bar:14")->name, r.bar);
        EXPECT_TRUE(sceneFind(s, "chart")->name.starts_with(r.title)) << sceneFind(s, "chart")->name;
        EXPECT_TRUE(sceneFind(s, "footer")->name.starts_with(r.since)) << sceneFind(s, "footer")->name;
    }
}

TEST_F(StatScene, TabsAndRangesArePageTabLists) {
    const scene s = statsScene(view(2, 0));
    const struct {
        const char *group, *name;
        std::vector<std::string> tabs;
        int selected;
    } rows[] = {
        {"tabs", "Ansicht", {"Verlauf", "Wochentage", "Tageszeit"}, 2},
        {"ranges", "Zeitraum", {"24 Stunden", "7 Tage", "30 Tage"}, 0},
    };
    for (const auto& r : rows) {
        const elem* g = sceneFind(s, r.group);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->role, accRole::pageTabList);
        EXPECT_EQ(g->name, r.name);
        std::vector<std::string> names;
        for (int i : membersOf(s, r.group)) {
            const elem& t = s.elems[size_t(i)];
            EXPECT_EQ(t.role, accRole::pageTab);
            EXPECT_EQ(t.state & spokenStates, int(names.size()) == r.selected ? accSelected : 0u) << t.id;
            names.push_back(t.name);
        }
        EXPECT_EQ(names, r.tabs);
    }
    const elem* tile = sceneFind(s, "tile:2");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->name, "Spitze Session");
    EXPECT_EQ(tile->value, "38 % (14:26)");
    EXPECT_TRUE(s.elems.back().name.starts_with("Seit 10.03. 03:26")) << s.elems.back().name;
}

// The charts are graphics whose members are what they draw.
TEST_F(StatScene, ChartsHaveTheirBarsAndLinesAsMembers) {
    // Weekdays: seven bars, named by the day, the percentage as value.
    scene s = statsScene(view(1, 1));
    const elem* chart = sceneFind(s, "chart");
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->role, accRole::graphic);
    EXPECT_EQ(chart->name, "Durchschnittlicher Verbrauch pro Wochentag \u00b7 am meisten: Montag");
    EXPECT_EQ(shownName(*chart), "\u00d8 Verbrauch pro Wochentag \u00b7 am meisten: Mo");
    EXPECT_EQ(chart->mouse, mouseUse::track);
    std::vector<std::string> bars;
    for (int i : membersOf(s, "chart")) bars.push_back(s.elems[size_t(i)].name + " " + s.elems[size_t(i)].value);
    EXPECT_EQ(bars, (std::vector<std::string>{"Montag 33 %", "Dienstag 0 %", "Mittwoch 0 %", "Donnerstag 0 %",
                                              "Freitag 0 %", "Samstag 0 %", "Sonntag 0 %"}));
    EXPECT_EQ(sceneFind(s, "bar:0")->description, "Montag \u00b7 Durchschnitt 33 Session-% \u00b7 an 1 Tag beobachtet");
    // Hours: 24 bars, "13–14 Uhr" said "13 bis 14 Uhr".
    s = statsScene(view(2, 0));
    EXPECT_EQ(membersOf(s, "chart").size(), 24u);
    EXPECT_EQ(sceneFind(s, "bar:13")->name, "13 bis 14 Uhr");
    EXPECT_EQ(sceneFind(s, "bar:13")->value, "3 %");
    EXPECT_NE(sceneFind(s, "chart")->description.find("24 Stunden"), std::string::npos);
    // The line chart: each line's latest and highest value, the forecast on
    // the session's: 20 an hour to 80 % now, the limit before the reset.
    std::vector<sample> climb;
    for (int m = 0; m <= 90; m += 5) {
        sample x;
        x.t = addSeconds(now, (m - 90) * 60);
        x.sess = 50 + m / 3.0, x.week = 60 - m / 10.0, x.extra = m < 45 ? -1 : 7;
        x.sReset = addSeconds(now, 7200);
        climb.push_back(x);
    }
    statsView lv = view(0, 0);
    lv.hist = climb;
    s = statsScene(lv);
    std::vector<std::string> lines;
    for (int i : membersOf(s, "chart"))
        lines.push_back(s.elems[size_t(i)].name + " " + s.elems[size_t(i)].value + " | " + s.elems[size_t(i)].description);
    const std::optional<forecast> f = paceForecast(climb, limitWindow::session, now);
    ASSERT_TRUE(f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Session 80 % | h\u00f6chster Wert 80 % \u00b7 " + paceText(*f, now),
                                               "Woche 51 % | h\u00f6chster Wert 60 %",
                                               "Extra 7 % | h\u00f6chster Wert 7 %"}));
    EXPECT_NE(sceneFind(s, "chart")->description.find("24 Stunden \u00b7 Session 80 %, Woche 51 %, Extra 7 % \u00b7 Prognose"),
              std::string::npos)
        << sceneFind(s, "chart")->description;
    // Without a chart the panel's notice is spoken instead.
    statsView v = view(0, 1);
    v.hist = {};
    s = statsScene(v);
    EXPECT_FALSE(sceneFind(s, "chart"));
    const elem* notice = sceneFind(s, "notice");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->name, "Noch zu wenig Daten");
    EXPECT_FALSE(notice->description.empty());
}

// The bar under the mouse is lit, and its tooltip is its description.
TEST_F(StatScene, TheBarUnderTheMouse) {
    statsView v = view(1, 1);
    v.hoverX = 100, v.hoverY = 300;  // over Monday
    v.hover = "chart";
    const scene s = statsScene(v);
    std::vector<std::string> lit;
    for (const elem& e : s.elems)
        if (e.state & stHot) lit.push_back(e.id);
    EXPECT_EQ(lit, (std::vector<std::string>{"chart", "bar:0"}));
    EXPECT_TRUE(holds(sceneFind(s, "bar:0")->box, 100, 300));
}

TEST_F(StatScene, EventsOfChoosingATab) {
    statsView before = view(0, 1), after = view(1, 1);
    const std::vector<sceneEvent> got = sceneDiff(statsScene(before), statsScene(after));
    using enum change;
    EXPECT_EQ(got, (std::vector<sceneEvent>{{reorder, "chart"}, {state, "tab0"}, {state, "tab1"}, {selection, "tab1"},
                                            {name, "chart"}}));
}

// ================================================================ focus ring

// The colour a point shows after the first n commands: the last shape drawn
// over it (0 when none).
uint32_t colourAt(const canvas& c, size_t n, float x, float y) {
    uint32_t col = 0;
    for (size_t i = 0; i < n; ++i) {
        const drawCmd& d = c.cmds[i];
        if ((d.kind == op::rect || d.kind == op::round || d.kind == op::circle) && x >= d.x && x < d.x + d.w &&
            y >= d.y && y < d.y + d.h)
            col = d.color;
    }
    return col;
}

// Around every element that takes the focus, with cues: four rects in one
// colour after everything else the window draws (under high contrast, in
// pieces where it crosses a shape of another colour), none on the element
// or on its own labels but where the window's edge cuts the ring off, all
// within 3 units of it, and no unit of it on its own colour: neither on the
// element's fill nor on what lies around it.
void expectRingStandsOut(const scene& plain, const std::string& what, const std::optional<sysColors>& sys) {
    for (const elem& e : plain.elems) {
        if (e.action.empty()) continue;
        SCOPED_TRACE(what + " at " + e.id);
        scene f = plain;
        sceneMark(f, "", e.id, "", true);
        canvas without, with;
        without.sys = with.sys = sys;
        paintScene(without, plain);
        paintScene(with, f);
        if (sys) {
            ASSERT_GE(with.cmds.size(), without.cmds.size() + 4);
        } else {
            ASSERT_EQ(with.cmds.size(), without.cmds.size() + 4);
        }
        const size_t n = without.cmds.size();
        const area& b = e.box;
        for (size_t k = n; k < with.cmds.size(); ++k) {
            const drawCmd& r = with.cmds[k];
            EXPECT_EQ(r.kind, op::rect);
            if (!sys) {
                EXPECT_EQ(r.color, with.cmds[n].color);
            }
            EXPECT_TRUE(r.x >= b.x - 3 && r.y >= b.y - 3 && r.x + r.w <= b.x + b.w + 3 && r.y + r.h <= b.y + b.h + 3);
            const bool atEdge = r.x <= 0 || r.y <= 0 || r.x + r.w >= f.w || r.y + r.h >= f.h;
            const bool onIt = r.x < b.x + b.w && r.x + r.w > b.x && r.y < b.y + b.h && r.y + r.h > b.y;
            if (!atEdge) {
                EXPECT_FALSE(onIt) << "a side lies on the element: " << r.x << "," << r.y << " " << r.w << "x" << r.h;
            }
            for (float y = r.y + 0.5f; y < r.y + r.h; y += 1)
                for (float x = r.x + 0.5f; x < r.x + r.w; x += 1)
                    ASSERT_NE(colourAt(without, n, x, y), r.color) << "the ring on its own colour at " << x << "," << y;
        }
        // The element's fill: the last shape under the whole of it.
        uint32_t fill = 0;
        for (size_t i = 0; i < n; ++i) {
            const drawCmd& d = without.cmds[i];
            if ((d.kind == op::rect || d.kind == op::round) && d.x <= b.x && d.y <= b.y && d.x + d.w >= b.x + b.w &&
                d.y + d.h >= b.y + b.h)
                fill = d.color;
        }
        EXPECT_NE(fill, with.cmds[n].color) << "the element's fill";
    }
}

TEST_F(MainScene, FocusRingStandsOutOfEverythingAroundIt) {
    const sysColors hc{0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};
    for (bool small : {false, true}) {
        mainView v = base();
        v.compactOpt = small;
        v.lastUsage = full();
        v.onTop = true;  // the pin on its hover shade
        v.updAvail = true, v.latest = "1.6.0";
        for (const auto& sys : {std::optional<sysColors>{}, std::optional<sysColors>{hc}})
            expectRingStandsOut(mainScene(v), small ? "compact" : "large", sys);
    }
}

TEST_F(OptScene, FocusRingStandsOutOfEverythingAroundIt) {
    const sysColors hc{0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};
    for (int src : {1, 2}) {  // the own token's field on, or Home Assistant's
        const workCopy w = copy(src);
        for (const auto& sys : {std::optional<sysColors>{}, std::optional<sysColors>{hc}})
            expectRingStandsOut(optScene(panelOf(w, {"Neu", colAccent, true})), "source " + std::to_string(src), sys);
    }
}

TEST_F(StatScene, FocusRingStandsOutOfEverythingAroundIt) {
    const sysColors hc{0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};
    for (const auto& sys : {std::optional<sysColors>{}, std::optional<sysColors>{hc}})
        expectRingStandsOut(statsScene(view(1, 2)), "statistics", sys);
}

}  // namespace
