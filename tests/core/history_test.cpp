// The history file: its line form (also under a German locale), reading
// with sort and the 100-day cut, the rewrite that cannot lose the file, and
// appends that a torn last line cannot swallow.
#include <gtest/gtest.h>

#include <cstdio>

#include "analysis.h"
#include "fileio.h"
#include "history.h"
#include "tempdir.h"
#include "testutil.h"

namespace {

sample mk(int64_t t, double sess, double week, int64_t sReset, int64_t wReset, double extra) {
    return {unixLocal(t), sess, week, fromUnix(sReset), fromUnix(wReset), extra};
}

std::string printfLine(const sample& s) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%lld,%.2f,%.2f,%lld,%lld,%.2f\n", (long long)unixSec(s.t), s.sess, s.week,
                  (long long)unixOr0(s.sReset), (long long)unixOr0(s.wReset), s.extra);
    return buf;
}

TEST(HistoryLine, FormatOfTheFile) {
    EXPECT_EQ(line(mk(1700000000, 42.5, 17, 0, 0, -1)), "1700000000,42.50,17.00,0,0,-1.00\n");
    EXPECT_EQ(line(mk(1700000000, 3, 80.125, 1700003600, 1700500000, 12.5)),
              "1700000000,3.00,80.12,1700003600,1700500000,12.50\n");
    // The same digits as printf's "%.2f" in the C locale, rounding included.
    const double values[] = {0, 0.005, 0.015, 0.125, 2.675, 42.505, 99.995, 100, -0.001, -1, 1e6 + 0.125, 33.333333};
    for (double v : values) {
        sample s = mk(1700000000, v, v, 1700003600, 0, v);
        EXPECT_EQ(line(s), printfLine(s)) << v;
    }
}

// A German LC_NUMERIC writes "1,50" with printf; the file must keep its
// decimal point and still read back.
TEST(HistoryLine, GermanLocaleKeepsTheDecimalPoint) {
    sample s = mk(1700000000, 42.5, 17.25, 1700003600, 0, 12.5);
    std::string l;
    std::optional<sample> back;
    {
        scopedGermanNumeric de;
        if (!de.active) GTEST_SKIP() << "no German locale on this system";
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.2f", 1.5);
        EXPECT_STREQ(probe, "1,50");  // the locale is really in force
        l = line(s);
        back = parseSample(l);
    }
    EXPECT_EQ(l, "1700000000,42.50,17.25,1700003600,0,12.50\n");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sess, 42.5);
    EXPECT_EQ(back->week, 17.25);
}

TEST(ParseSample, Lines) {
    scopedTZ tz("Europe/Berlin");
    struct {
        const char* text;
        bool ok;
        int64_t t = 0, sReset = 0, wReset = 0;  // Unix seconds, 0: zero time
        double sess = 0, week = 0, extra = 0;
    } cases[] = {
        {"1700000000,42.5,17,0,0", true, 1700000000, 0, 0, 42.5, 17, -1},  // five fields
        {"  1700000000,42.50,17.00,1700003600,1700100000,12.50\r\n", true, 1700000000, 1700003600, 1700100000, 42.5,
         17, 12.5},
        {"1.7e9,1,2,1.7000036E9,0,-1", true, 1700000000, 1700003600, 0, 1, 2, -1},  // exponents
        {"1700000000.9,1,2,3599.99,-5,1", true, 1700000000, 3599, 0, 1, 2, 1},      // truncated; -5 is no time
        {"1700000000,120,-3,0.5,0,150", true, 1700000000, 0, 0, 120, -3, 150},      // no clamping
        {"+1700000000,+1,.5,0,0,5.", true, 1700000000, 0, 0, 1, 0.5, 5},
        {"0,1,2,0,0,0", false},
        {"-1700000000,1,2,0,0,0", false},
        {"1e12,1,2,0,0,0", false},          // no time this program can hold
        {"1700000000,1,2,1e13,0,0", false},
        {"abc,1,2,0,0,0", false},
        {"1700000000,x,2,0,0,0", false},
        {"1700000000,,2,0,0,0", false},     // empty fields stay fields
        {"1700000000,1,2,0", false},
        {"1700000000,1,2,0,0,0,0", false},
        {"1700000000,1,2,0,0,", false},
        {"1700000000,inf,2,0,0,0", false},
        {"1700000000,nan,2,0,0,0", false},
        {"1700000000,1e999,2,0,0,0", false},
        {"1700000000 ,1,2,0,0,0", false},
        {"1700000000,1,2,0,0,0x10", false},
        {"1700000000;1;2;0;0;0", false},
        {"1700000000,1,2,0,0,+-1", false},
        {"", false},
    };
    for (const auto& c : cases) {
        auto s = parseSample(c.text);
        ASSERT_EQ(bool(s), c.ok) << c.text;
        if (!s) continue;
        EXPECT_EQ(unixSec(s->t), c.t) << c.text;
        EXPECT_EQ(unixOr0(s->sReset), c.sReset) << c.text;
        EXPECT_EQ(unixOr0(s->wReset), c.wReset) << c.text;
        EXPECT_EQ(s->sReset.zero(), c.sReset == 0) << c.text;
        EXPECT_EQ(s->sess, c.sess) << c.text;
        EXPECT_EQ(s->week, c.week) << c.text;
        EXPECT_EQ(s->extra, c.extra) << c.text;
    }
}

// now = 1 July 2025 12:00 in Berlin (summer time); the cut-off is 23 March
// 2025 12:00 winter time, 100 calendar days back across the clock change.
struct historyFixture : ::testing::Test {
    scopedTZ tz{"Europe/Berlin"};
    tempDir td;
    std::string path = td.path("verlauf.csv");
    timept now = localAt(2025, 7, 1, 12, 0, 0);
    int64_t cut = unixSec(localAt(2025, 3, 23, 12, 0, 0));
    int64_t day = unixSec(localAt(2025, 6, 30, 9, 0, 0));
};

TEST_F(historyFixture, YoungFileIsSortedButNotTouched) {
    std::string young = std::to_string(cut) + ",1,1,0,0,-1\r\n" +           // exactly at the cut-off: kept
                        std::to_string(day + 60) + ",30,10,0,0\r\n" +         // five fields
                        "Unsinn\r\n" +
                        std::to_string(day) + ",20,10," + std::to_string(day + 3600) + ",0,-1.00\r\n" +
                        std::to_string(day) + ",21,10,0,0,-1\n" +              // same time: file order kept
                        "1.7511e9,5,5,0,0,1\n" +                              // exponent
                        std::to_string(day) + ",99,99,0,0\n" +
                        "\n" +
                        std::to_string(day + 120) + ",40,10,0,0,0";           // no final line feed
    writeBytes(path, young);
    auto list = historyLoad(path, now);
    EXPECT_EQ(readBytes(path), young);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    ASSERT_EQ(list.size(), 7u);
    std::vector<double> sess;
    for (const auto& s : list) sess.push_back(s.sess);
    EXPECT_EQ(sess, (std::vector<double>{1, 5, 20, 21, 99, 30, 40}));
    EXPECT_EQ(unixSec(list[1].t), 1751100000);
    EXPECT_EQ(list[5].extra, -1);
}

TEST_F(historyFixture, OldLineIsCutAndTheFileNormalised) {
    writeBytes(path, std::to_string(day) + ",42.5,17,0,0\r\n" +
                         "kaputt,1\r\n" +
                         std::to_string(cut - 1) + ",9,9,0,0,-1\r\n" +                // 100 days and a second
                         std::to_string(cut - 86400) + ",8,8,0,0,-1\r\n" +            // 101 days
                         std::to_string(day - 60) + ",4.005,3," + std::to_string(day + 3600) + ",-2,12.5\r\n");
    auto list = historyLoad(path, now);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(readBytes(path), std::to_string(day - 60) + ",4.00,3.00," + std::to_string(day + 3600) + ",0,12.50\n" +
                                   std::to_string(day) + ",42.50,17.00,0,0,-1.00\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Loading again finds nothing to cut and leaves the file alone.
    auto before = std::filesystem::last_write_time(path);
    EXPECT_EQ(historyLoad(path, now).size(), 2u);
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
}

bool failingReplace(const std::string&, const std::string&) { return false; }

TEST_F(historyFixture, StopBeforeReplaceKeepsTheOldFile) {
    std::string old = std::to_string(cut - 86400) + ",8,8,0,0,-1\n" + std::to_string(day) + ",42.5,17,0,0\n";
    writeBytes(path, old);
    // A stale half-written file from an earlier stop must not matter either.
    writeBytes(path + ".tmp", "17500");
    auto saved = fileReplace;
    fileReplace = failingReplace;
    auto list = historyLoad(path, now);
    fileReplace = saved;
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(readBytes(path), old);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(historyFixture, LineOver64KiBIsSkippedNotTheRest) {
    std::string huge = std::string(70000, ' ') + std::to_string(day) + ",1,1,0,0,-1\n";
    writeBytes(path, std::to_string(day - 60) + ",5,5,0,0,-1\n" + huge + std::to_string(day + 60) + ",7,7,0,0,-1\n");
    auto list = historyLoad(path, now);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].sess, 7);
}

TEST_F(historyFixture, MissingFileIsEmptyAndStaysMissing) {
    EXPECT_TRUE(historyLoad(path, now).empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(historyFixture, AppendCreatesAndSurvivesATornLine) {
    sample a = mk(day, 10, 20, day + 3600, 0, -1);
    historyAppend(path, a);
    EXPECT_EQ(readBytes(path), line(a));
    // A crash tore the last line; the next line must still stand on its own.
    writeBytes(path, line(a) + std::to_string(day + 60) + ",11,2");
    sample b = mk(day + 120, 12, 21, day + 3600, 0, 3);
    historyAppend(path, b);
    EXPECT_EQ(readBytes(path), line(a) + std::to_string(day + 60) + ",11,2\n" + line(b));
    auto list = historyLoad(path, now);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].extra, 3);
    // A folder that is not there: silent.
    historyAppend(td.path("fehlt/verlauf.csv"), a);
}

// A clock set back hands in samples earlier than the last one; the list must
// stay sorted, ties in order of arrival, exactly as a reload of the appended
// file would order them.
TEST_F(historyFixture, InsertKeepsTheListAsAReloadWouldSortIt) {
    const struct {
        const char* name;
        std::vector<int64_t> offsets;  // seconds after day, in order of arrival
        std::vector<double> sess;      // the arrival index, in list order
    } rows[] = {
        {"in order", {0, 60, 120}, {0, 1, 2}},
        {"clock back one step", {0, 120, 60}, {0, 2, 1}},
        {"before everything", {60, 120, 0}, {2, 0, 1}},
        {"equal times keep arrival order", {0, 60, 60, 0}, {0, 3, 1, 2}},
        {"same as the last", {0, 60, 60}, {0, 1, 2}},
    };
    for (const auto& r : rows) {
        std::filesystem::remove(path);
        std::vector<sample> list;
        for (size_t i = 0; i < r.offsets.size(); ++i) {
            sample s = mk(day + r.offsets[i], double(i), 1, 0, 0, -1);
            historyInsert(list, s);
            historyAppend(path, s);
        }
        std::vector<double> got;
        for (const sample& s : list) got.push_back(s.sess);
        EXPECT_EQ(got, r.sess) << r.name;
        auto reloaded = historyLoad(path, now);
        ASSERT_EQ(reloaded.size(), list.size()) << r.name;
        for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(line(reloaded[i]), line(list[i])) << r.name << " " << i;
    }
}

// The wall clock set while the program runs: the samples of this run move
// with it, so those that follow continue them instead of interleaving, and
// the statistics count what was used, not the jump. An earlier run's samples
// stay where they are; the file holds the list, line for line.
TEST_F(historyFixture, ClockSetMovesThisRunsSamplesWithIt) {
    auto used = [](const std::vector<sample>& l) {
        double sum = 0;
        for (const use& u : usages(l)) sum += u.v;
        return sum;
    };
    const int64_t reset = day + 4 * 3600;  // one session window throughout
    for (int64_t jump : {-3600, -1800, 3600, 86400}) {
        std::filesystem::remove(path);
        std::vector<sample> list, inOrder;
        auto take = [&](int64_t t, double sess) {
            sample s = mk(t, sess, 1, reset, 0, -1);
            historyInsert(list, s);
            historyAppend(path, s);
            inOrder.push_back(s);
        };
        take(day - 7200, 4);  // the run before
        const timept since = unixLocal(day);
        for (int i = 0; i < 12; ++i) take(day + i * 300, 10 + i);
        historyClockSet(list, since, jump * usPerSec);
        historyWrite(path, list);
        for (int i = 0; i < 12; ++i) take(day + 3600 + jump + i * 300, 22 + i);

        EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](auto& a, auto& b) { return a.t < b.t; })) << jump;
        EXPECT_EQ(unixSec(list.front().t), day - 7200) << jump;
        EXPECT_DOUBLE_EQ(used(list), used(inOrder)) << "only what was used, jump " << jump;
        const auto reloaded = historyLoad(path, now);
        ASSERT_EQ(reloaded.size(), 25u) << jump;
        for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(line(reloaded[i]), line(list[i])) << jump << " " << i;
    }
}

TEST(SampleOf, UsageRecord) {
    usage u;
    u.at = unixLocal(1700000000);
    u.session.pct = 42.5;
    u.session.resets = unixLocal(1700003600);
    u.week.pct = 17;  // hasData is not consulted
    EXPECT_EQ(line(sampleOf(u)), "1700000000,42.50,17.00,1700003600,0,-1.00\n");
    u.credits = credits{5, 40, 12.5};
    EXPECT_EQ(line(sampleOf(u)), "1700000000,42.50,17.00,1700003600,0,12.50\n");
}

TEST_F(historyFixture, InitLoadsAndDropsTheObsoleteFile) {
    std::string dir = td.dir.string() + "/";
    writeBytes(path, std::to_string(day) + ",42.5,17,0,0\n");
    writeBytes(td.path("verlauf_ha.csv"), std::to_string(day) + ",99,99,0,0\n");
    auto list = historyInit(dir, now);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].sess, 42.5);
    EXPECT_FALSE(std::filesystem::exists(td.path("verlauf_ha.csv")));
    EXPECT_EQ(historyFile(dir, "verlauf.csv"), path);
}

}  // namespace
