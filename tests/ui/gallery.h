// Every window in the states the colour tests look at: the main window's
// colour states in both layouts with the mouse on its buttons and the focus
// ring on, its error state, the options panel with the mouse and the focus
// on each kind of control, either update state, each source (its fields on
// or off) and its address field typed in, a named profile's panel (its
// folder field typed in too) and main window, the new profile's name
// window, and the statistics window in every tab and range with the mouse
// over the chart and the focus on a range. Each entry makes a scene; scenes
// are the same in every theme, which the canvas a test paints them on
// applies.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawfind.h"
#include "mainwindow.h"
#include "optionsedit.h"
#include "optionspanel.h"
#include "profileprompt.h"
#include "scene.h"
#include "statswindow.h"
#include "timept.h"

using galleryEntry = std::pair<std::string, std::function<scene()>>;

// now must be a local time the caller's time zone holds for the gallery's life.
inline std::vector<galleryEntry> windowGallery(const timept& now) {
    auto hist = std::make_shared<std::vector<sample>>();  // the statistics entries share it
    for (int i = 0; i < 12; ++i) {
        sample s;
        s.t = addSeconds(now, -3600 * (11 - i));
        s.sess = 8.0 * i, s.week = 30 + i, s.extra = 10;
        hist->push_back(s);
    }
    std::vector<galleryEntry> paints;
    mainView m;
    m.now = now;
    m.lastUsage = sampleUsage(now, 85, 55);
    m.updAvail = true, m.latest = "1.6.0";
    for (const mainView& v : colourViews(m, m.lastUsage))
        for (bool small : {false, true})
            for (const char* hover : {"", "refresh", "close", "update", "stats", "pin"}) {
                mainView s = v;
                s.compactOpt = small, s.hover = hover;
                s.focus = "opt", s.cues = true;
                paints.push_back({std::string("main ") + hover, [s] { return mainScene(s); }});
            }
    mainView err = m;
    err.lastUsage.reset();
    err.lastErr = error{errNoToken};
    paints.push_back({"main error", [err] { return mainScene(err); }});
    for (int src : {0, 1, 2}) {
        auto w = std::make_shared<workCopy>(workFrom(options{}, false, "x", ""));
        w->optInts["src"] = src;
        for (const char* hover : {"", "save", "cancel", "close", "seg:interval:0", "updbtn", "paste:tok", "clear:hatok"})
            for (bool avail : {false, true})
                paints.push_back({"options " + std::to_string(src) + " " + hover, [w, hover, avail] {
                                      optView v;
                                      v.work = w.get();
                                      v.upd = {"v", avail ? colAccent : colGreen, avail};
                                      v.hover = hover;
                                      v.focus = hover, v.cues = true;
                                      return optScene(v);
                                  }});
    }
    // The address field typed in: the address selected, then the caret alone.
    for (bool selected : {true, false})
        paints.push_back({std::string("options typing") + (selected ? " selected" : ""), [selected] {
                              auto t = std::make_shared<workCopy>(workFrom(options{}, false, "", ""));
                              t->optInts["src"] = 2;
                              startTyping(*t);
                              if (!selected) editPress(t->urlTyping->edit, editKey::left);
                              optView v;
                              v.work = t.get();
                              v.upd = {"v", colGreen, false};
                              v.focus = typedField, v.cues = true;
                              return optScene(v);
                          }});
    // A named profile's panel: its folder field, then typed in.
    for (bool typed : {false, true}) {
        auto n = std::make_shared<workCopy>(workFrom(options{}, false, "", ""));
        n->named = true, n->configDirEdit = "D:\\Konten\\Arbeit";
        if (typed) startTyping(*n, "cfgdir");
        paints.push_back({std::string("options named") + (typed ? " typing" : ""), [n, typed] {
                              optView v;
                              v.work = n.get();
                              v.upd = {"v", colGreen, false};
                              v.profile = "Arbeit";
                              v.focus = typed ? typedFolder : "";
                              return optScene(v);
                          }});
    }
    // A named profile's main window in both layouts.
    for (bool small : {false, true}) {
        mainView s = m;
        s.compactOpt = small, s.profile = "Kunde 2";
        paints.push_back({std::string("main named") + (small ? " compact" : ""), [s] { return mainScene(s); }});
    }
    // The new profile's name window: empty, a name typed, a name refused.
    for (const char* typed : {"", "Kunde 2", "LPT1"}) {
        auto st = std::make_shared<promptState>();
        editInsert(st->name.edit, typed);
        if (std::string_view(typed) == "LPT1") promptName(*st);
        paints.push_back({std::string("prompt ") + typed, [st] {
                              promptView v;
                              v.st = st.get();
                              v.focus = promptField;
                              return promptScene(v);
                          }});
    }
    for (int tab = 0; tab < 3; ++tab)
        for (int range = 0; range < 3; ++range)
            paints.push_back({"stats " + std::to_string(tab) + "/" + std::to_string(range), [hist, now, tab, range] {
                                  statsView v;
                                  v.hist = *hist, v.now = now, v.st.tab = tab, v.st.range = range;
                                  v.hover = "rng2", v.hoverX = 300, v.hoverY = 300;
                                  v.focus = "rng1", v.cues = true;
                                  return statsScene(v);
                              }});
    return paints;
}
