// Downsampling for the line chart (slots, maxima, latest time, gaps, range
// ends) and the bar charts' axis maximum.
#include <gtest/gtest.h>

#include "chartdata.h"

namespace {

sample s(int64_t t, double sess, double week, double extra) {
    sample x;
    x.t = unixLocal(t);
    x.sess = sess;
    x.week = week;
    x.extra = extra;
    return x;
}

constexpr int64_t t0 = 1750000000;
constexpr int64_t day = 86400;

TEST(Downsample, GapsBreakTheLine) {
    timept from = unixLocal(t0), to = unixLocal(t0 + day);
    struct {
        int64_t apart;  // seconds between two samples
        bool brk;
    } cases[] = {{50 * 60, true}, {40 * 60, false}, {40 * 60 + 1, true}};
    for (const auto& c : cases) {
        std::vector<sample> l{s(t0 + 3600, 1, 1, -1), s(t0 + 3600 + c.apart, 2, 2, -1)};
        auto pts = downsample(l, from, to, 272, 40 * 60);
        ASSERT_EQ(pts.size(), 2u) << c.apart;
        EXPECT_FALSE(pts[0].brk);
        EXPECT_EQ(pts[1].brk, c.brk) << c.apart;
    }
}

TEST(Downsample, SlotsKeepMaximaAndTheLatestTime) {
    timept from = unixLocal(t0), to = unixLocal(t0 + 2710);  // ten seconds per slot with n = 272
    std::vector<sample> l{
        s(t0 - 1, 99, 99, 99),                                             // before from: ignored
        s(t0, 5, 50, -1), s(t0 + 3, 9, 40, 7), s(t0 + 6, 1, 45, -1),     // slot 0
        s(t0 + 15, 3, 3, -1),                                              // slot 1
        s(t0 + 2710, 4, 4, 4),                                             // exactly at to: last slot
        s(t0 + 2711, 98, 98, 98),                                          // after to: ignored
    };
    auto pts = downsample(l, from, to, 272, 3600);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0].t, unixLocal(t0 + 6));
    EXPECT_EQ(pts[0].sess, 9);
    EXPECT_EQ(pts[0].week, 50);
    EXPECT_EQ(pts[0].extra, 7);
    EXPECT_EQ(pts[1].t, unixLocal(t0 + 15));
    EXPECT_EQ(pts[1].extra, -1);
    EXPECT_EQ(pts[2].t, to);
    EXPECT_EQ(pts[2].sess, 4);
}

TEST(Downsample, DegenerateArguments) {
    std::vector<sample> l{s(t0, 1, 1, -1), s(t0 + 100, 2, 2, -1)};
    EXPECT_TRUE(downsample(l, unixLocal(t0 + 100), unixLocal(t0 + 100), 272, 60).empty());
    EXPECT_TRUE(downsample(l, unixLocal(t0 + 100), unixLocal(t0), 272, 60).empty());
    EXPECT_TRUE(downsample({}, unixLocal(t0), unixLocal(t0 + 100), 272, 60).empty());
    // n below 2 counts as 2: one point at each end.
    EXPECT_EQ(downsample(l, unixLocal(t0), unixLocal(t0 + 100), 0, 3600).size(), 2u);
    // Many samples, never more points than slots.
    std::vector<sample> many;
    for (int64_t i = 0; i < 72000; ++i) many.push_back(s(t0 + i * 120, double(i % 100), 0, -1));
    auto pts = downsample(many, unixLocal(t0), unixLocal(t0 + 71999 * 120), 272, 2400);
    EXPECT_EQ(pts.size(), 272u);
    for (const pt& p : pts) EXPECT_EQ(p.sess, 99);
}

TEST(NiceMax, Table) {
    struct {
        double x, want;
    } cases[] = {{0, 10},     {-5, 10},   {0.9, 1},   {1.12, 2},  {2.24, 2.5}, {4.48, 5},  {11.2, 20},
                 {26.88, 50}, {56, 100},  {13.44, 20}, {22.4, 25}, {1, 1},      {100, 100}, {1000, 1000},
                 {0.012, 0.02}, {99.9, 100}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(niceMax(c.x), c.want) << c.x;
}

}  // namespace
