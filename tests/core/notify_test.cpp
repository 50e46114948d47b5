// The notification rules, driven like the fetch cycle drives them: fetches
// every five minutes on a fake clock, errors in between, restarts that load
// the record from a settings file; and the texts and the stored form.
#include <gtest/gtest.h>

#include <memory>

#include "ini.h"
#include "notify.h"
#include "tempdir.h"
#include "testutil.h"

namespace {

// The program as the rules see it across fetches: the record shown, the
// announced record, and the settings file it is kept in between runs.
struct run {
    std::string ini;
    timept now;
    announced st;
    std::shared_ptr<usage> shown;  // lastUsage
    bool on = true;

    run(std::string path, timept start) : ini(std::move(path)), now(start), st(announcedLoad(ini)) {}

    // One fetch of the session percentage, its reset time and the forecast
    // over the history; returns the texts shown. Saves the record when it
    // changed, as the Windows layer will.
    std::vector<std::string> fetch(double pct, timept resets, std::optional<forecast> pace = {}) {
        now = addSeconds(now, 300);
        auto u = std::make_shared<usage>();
        u->session.pct = pct;
        u->session.resets = resets;
        u->session.hasData = true;
        u->at = now;
        return apply({u.get(), {}, shown.get(), pace, now, on}, u);
    }
    std::vector<std::string> fail(const error& e) {
        now = addSeconds(now, 300);
        return apply({nullptr, e, shown.get(), {}, now, on}, shown);
    }
    std::vector<std::string> apply(const noteIn& in, std::shared_ptr<usage> next) {
        const announced before = st;
        std::vector<std::string> texts;
        for (const note& n : notifyStep(st, in)) texts.push_back(n.text);
        if (!(st == before)) announcedSave(ini, st);
        shown = std::move(next);
        return texts;
    }
};

using texts = std::vector<std::string>;

struct Notify : ::testing::Test {
    scopedTZ tz{"Europe/Berlin"};
    tempDir td;
    std::string ini = td.path("Zeigwerk.ini");
    timept start = localAt(2025, 3, 10, 12, 0);
    timept reset = localAt(2025, 3, 10, 16, 23);
    timept reset2 = localAt(2025, 3, 10, 21, 23);
};

TEST_F(Notify, EachThresholdOncePerWindow) {
    run r(ini, start);
    EXPECT_EQ(r.fetch(70, reset), texts{});
    EXPECT_EQ(r.fetch(82, reset), texts{"Session bei 82 % (Reset 16:23)"});
    EXPECT_EQ(r.fetch(83, reset), texts{});
    EXPECT_EQ(r.fetch(79, reset), texts{});  // the source corrected itself
    EXPECT_EQ(r.fetch(81, reset), texts{});
    EXPECT_EQ(r.fetch(95.2, reset), texts{"Session bei 95 % (Reset 16:23)"});
    EXPECT_EQ(r.fetch(99.6, reset), texts{"Session-Limit erreicht \u2013 wieder frei um 16:23"});
    EXPECT_EQ(r.fetch(100, reset), texts{});
    // The next window announces again.
    EXPECT_EQ(r.fetch(3, reset2).size(), 1u);  // wieder frei
    EXPECT_EQ(r.fetch(80, reset2), texts{"Session bei 80 % (Reset 21:23)"});
}

TEST_F(Notify, ForecastInTheTextOnlyForThisWindow) {
    run r(ini, start);
    r.fetch(78, reset);
    const forecast pace{20, localAt(2025, 3, 10, 15, 40), reset};
    EXPECT_EQ(r.fetch(82, reset, pace),
              texts{"Session bei 82 % \u2013 bei diesem Tempo um 15:40 ersch\u00f6pft (Reset 16:23)"});
    const forecast stale{20, localAt(2025, 3, 10, 15, 40), localAt(2025, 3, 10, 11, 23)};
    EXPECT_EQ(r.fetch(96, reset, stale), texts{"Session bei 96 % (Reset 16:23)"});
    // A source without reset times: no reset in the text.
    run h(td.path("ha.ini"), start);
    h.fetch(50, {});
    EXPECT_EQ(h.fetch(85, {}), texts{"Session bei 85 %"});
    EXPECT_EQ(h.fetch(100, {}), texts{"Session-Limit erreicht"});
}

// Narrator reads the balloon aloud, so it is worded as spoken: a reset on
// another day names its weekday in full, in either language.
TEST_F(Notify, TheBalloonIsInWords) {
    const timept later = localAt(2025, 3, 12, 16, 23);  // a clock or a source far off: two days ahead
    const struct {
        textStyle style;
        const char* text;
    } rows[] = {{textStyle{}, "Session bei 82 % (Reset Mittwoch 12.03. 16:23)"},
                {enUS, "Session at 82% (resets Wednesday 3/12 4:23 PM)"}};
    for (const auto& row : rows) {
        scopedStyle st(row.style);
        run r(td.path(row.style.language == lang::en ? "words-en.ini" : "words-de.ini"), start);
        r.fetch(78, later);
        const texts got = r.fetch(82, later);
        EXPECT_EQ(got, texts{row.text});
        for (const std::string& t : got) EXPECT_EQ(shortFormsIn(t), std::vector<std::string>{}) << t;
    }
}

// Several thresholds between two fetches: only the highest is shown, the
// lower ones count as announced.
// Each kind of notification in English, with the locale's clock.
TEST_F(Notify, EnglishTexts) {
    const struct {
        const textStyle* style;
        const char *at82, *paced, *limit, *free;
    } rows[] = {
        {&enUS, "Session at 82% (resets 4:23 PM)", "Session at 96% \u2013 at this pace the limit is reached at 3:40 PM (resets 4:23 PM)",
         "Session limit reached \u2013 free again at 4:23 PM", "Session free again \u2013 the limit has reset"},
        {&enGB, "Session at 82% (resets 16:23)", "Session at 96% \u2013 at this pace the limit is reached at 15:40 (resets 16:23)",
         "Session limit reached \u2013 free again at 16:23", "Session free again \u2013 the limit has reset"},
    };
    for (const auto& row : rows) {
        scopedStyle en(*row.style);
        run r(td.path(row.style == &enUS ? "us.ini" : "gb.ini"), start);
        r.fetch(78, reset);
        EXPECT_EQ(r.fetch(82, reset), texts{row.at82});
        EXPECT_EQ(r.fetch(96, reset, forecast{20, localAt(2025, 3, 10, 15, 40), reset}), texts{row.paced});
        EXPECT_EQ(r.fetch(100, reset), texts{row.limit});
        EXPECT_EQ(r.fetch(0, reset2), texts{row.free});
    }
    scopedStyle en(enUS);
    run h(td.path("en-ha.ini"), start);
    h.fetch(50, {});
    EXPECT_EQ(h.fetch(85, {}), texts{"Session at 85%"});
    EXPECT_EQ(h.fetch(100, {}), texts{"Session limit reached"});
}

TEST_F(Notify, JumpAnnouncesTheHighestThreshold) {
    run r(ini, start);
    r.fetch(78, reset);
    EXPECT_EQ(r.fetch(97, reset), texts{"Session bei 97 % (Reset 16:23)"});
    EXPECT_EQ(r.fetch(90, reset), texts{});
    EXPECT_EQ(r.fetch(96, reset), texts{});
    EXPECT_EQ(r.fetch(100, reset).size(), 1u);
    run j(td.path("j.ini"), start);
    j.fetch(60, reset);
    EXPECT_EQ(j.fetch(100, reset), texts{"Session-Limit erreicht \u2013 wieder frei um 16:23"});
}

TEST_F(Notify, FirstFetchAfterStartOnlySettles) {
    run r(ini, start);
    EXPECT_EQ(r.fetch(85, reset), texts{});
    EXPECT_EQ(r.fetch(86, reset), texts{});
    EXPECT_EQ(r.fetch(96, reset).size(), 1u);
    // At the limit already: nothing, but its reset is announced.
    run l(td.path("l.ini"), start);
    EXPECT_EQ(l.fetch(100, reset), texts{});
    EXPECT_EQ(l.fetch(0, reset2), texts{"Session wieder frei \u2013 das Limit ist zur\u00fcckgesetzt"});
}

TEST_F(Notify, NoRepeatAfterRestart) {
    {
        run r(ini, start);
        r.fetch(75, reset);
        EXPECT_EQ(r.fetch(81, reset).size(), 1u);
    }
    EXPECT_EQ(iniRead(ini, "Gemeldet", "Session", ""), std::to_string(unixSec(reset)) + ",80");
    run r(ini, addSeconds(start, 1800));
    EXPECT_EQ(r.fetch(79, reset), texts{});
    EXPECT_EQ(r.fetch(82, reset), texts{});  // crossed again, but announced before the restart
    EXPECT_EQ(r.fetch(95, reset).size(), 1u);
    r.fetch(100, reset);
    // After a restart in a later window its thresholds are new, and the
    // first fetch announces nothing, not even that the limit is gone.
    run later(ini, localAt(2025, 3, 10, 17, 0));
    EXPECT_EQ(later.fetch(10, reset2), texts{});
    EXPECT_EQ(later.fetch(82, reset2).size(), 1u);
}

TEST_F(Notify, NothingWhileTheSourceFails) {
    run r(ini, start);
    r.fetch(78, reset);
    const announced before = r.st;
    EXPECT_EQ(r.fail(errNet), texts{});
    EXPECT_EQ(r.fail(errRate), texts{});
    EXPECT_EQ(r.st, before);
    // The next success compares with the last record shown.
    EXPECT_EQ(r.fetch(82, reset).size(), 1u);
    // An error between the limit and the reset does not lose "wieder frei".
    r.fetch(100, reset);
    r.fail(errHANet);
    EXPECT_EQ(r.fetch(1, reset2).size(), 1u);
}

TEST_F(Notify, FreeOnlyAfterAWindowThatReachedTheLimit) {
    run r(ini, start);
    r.fetch(90, reset);
    r.fetch(99, reset);
    EXPECT_EQ(r.fetch(0, reset2), texts{});  // 99 is not the limit
    r.fetch(99.5, reset2);
    // After a reset the source may give no reset time until the next use.
    EXPECT_EQ(r.fetch(0, {}), texts{"Session wieder frei \u2013 das Limit ist zur\u00fcckgesetzt"});
    EXPECT_EQ(r.fetch(0, {}), texts{});
    // Without reset times a fall is the new window.
    r.fetch(100, {});
    EXPECT_EQ(r.fetch(4, {}).size(), 1u);
}

// A window begun since the last fetch began at 0: a first value above 80
// in it was crossed.
TEST_F(Notify, NewWindowBetweenTwoFetches) {
    run r(ini, start);
    r.fetch(50, reset);
    EXPECT_EQ(r.fetch(85, reset2), texts{"Session bei 85 % (Reset 21:23)"});
}

TEST_F(Notify, SwitchedOffShowsNothingButKeepsTheRecord) {
    run r(ini, start);
    r.on = false;
    r.fetch(70, reset);
    EXPECT_EQ(r.fetch(82, reset), texts{});
    EXPECT_EQ(r.fetch(100, reset), texts{});
    r.on = true;
    EXPECT_EQ(r.fetch(100, reset), texts{});
    EXPECT_EQ(r.fetch(2, reset2).size(), 1u);  // the limit was reached, if silently
}

// The program's side: a note reaches show, and the settings file is written
// only for the fetches that changed the record.
TEST_F(Notify, FetchShowsNotesAndSavesOnlyChanges) {
    std::vector<std::string> shown;
    std::vector<announced> saved;
    notifier n{{}, [&](const announced& a) { saved.push_back(a); }, [&](const note& x) { shown.push_back(x.text); }};
    auto u = [](double pct, timept resets) {
        usage x;
        x.session.pct = pct;
        x.session.resets = resets;
        x.session.hasData = true;
        return x;
    };
    const usage a = u(50, reset), b = u(60, reset), c = u(82, reset), d = u(83, reset), e = u(5, reset2);
    const struct {
        const usage* cur;
        error err;
        const usage* prev;
        size_t shows, saves;  // totals after the step
    } steps[] = {
        {&a, {}, nullptr, 0, 1},  // the first fetch settles a new window
        {&b, {}, &a, 0, 1},
        {nullptr, errNet, &b, 0, 1},
        {&c, {}, &b, 1, 2},
        {&d, {}, &c, 1, 2},
        {&e, {}, &d, 1, 3},       // the next window: a new record, nothing to say
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        notifyFetch(n, {steps[i].cur, steps[i].err, steps[i].prev, {}, start, true});
        EXPECT_EQ(shown.size(), steps[i].shows) << "step " << i;
        EXPECT_EQ(saved.size(), steps[i].saves) << "step " << i;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Session bei 82", 0), 0u) << shown[0];
    EXPECT_EQ(saved.back(), n.rec);
    EXPECT_EQ(n.rec.resets, reset2);
}

TEST(AnnouncedRecord, StoredForm) {
    scopedTZ tz("Europe/Berlin");
    tempDir td;
    const std::string ini = td.path("Zeigwerk.ini");
    const struct {
        const char* value;  // as it stands in the file
        int64_t resets;     // Unix seconds, 0: none
        uint8_t done;
    } cases[] = {
        {"1741620180,80,95,100", 1741620180, 7}, {"1741620180,100", 1741620180, 4}, {"1741620180", 1741620180, 0},
        {"0,80", 0, 1},                          {"", 0, 0},                        {"abc,80", 0, 1},
        {"1741620180,81,95,,x", 1741620180, 2},  {"-5,95", 0, 2},
        // Beyond what the clock's microseconds can hold: no time, not an overflow.
        {"9223372036854,80", 9223372036854, 1},  {"9223372036855,80", 0, 1},
        {"9223372036854775807,95", 0, 2},
    };
    for (const auto& c : cases) {
        iniWrite(ini, "Gemeldet", "Session", c.value);
        const announced a = announcedLoad(ini);
        EXPECT_EQ(unixOr0(a.resets), c.resets) << c.value;
        EXPECT_EQ(a.done, c.done) << c.value;
    }
    const announced a{unixLocal(1741620180), 5};
    announcedSave(ini, a);
    EXPECT_EQ(iniRead(ini, "Gemeldet", "Session", ""), "1741620180,80,100");
    EXPECT_EQ(announcedLoad(ini), a);
    EXPECT_EQ(announcedLoad(td.path("fehlt.ini")), announced{});
}

}  // namespace
