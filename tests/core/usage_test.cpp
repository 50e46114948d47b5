// Window labels, the percentage bound, time reading and the error texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "errors.h"
#include "testutil.h"
#include "usage.h"

// The first five keys have fixed labels: "seven_day_oauth_apps" gives "Apps", where the general
// rule would give "Oauth apps". That rule drops the "seven_day_" prefix, turns underscores into
// spaces and raises the first letter, so "foo_bar" becomes "Foo bar". Capitals already in the key
// stay, and an empty rest leaves just the "Woche · " part.
TEST(WindowLabel, Table) {
    struct {
        const char* key;
        const char* label;
    } cases[] = {
        {"five_hour", "Session (5 Std.)"},
        {"seven_day", "Woche (alle Modelle)"},
        {"seven_day_opus", "Woche · Opus"},
        {"seven_day_sonnet", "Woche · Sonnet"},
        {"seven_day_oauth_apps", "Woche · Apps"},
        {"seven_day_foo_bar", "Woche · Foo bar"},
        {"seven_day_a_b", "Woche · A b"},
        {"seven_day_", "Woche · "},
        {"seven_day_cowork_Team", "Woche · Cowork Team"},
        {"seven_day_seven_day_x", "Woche · Seven day x"},  // only one prefix is removed
    };
    for (const auto& c : cases) EXPECT_EQ(windowLabel(c.key), c.label) << c.key;
}

TEST(WindowLabel, English) {
    scopedStyle en(enUS);
    struct {
        const char* key;
        const char* label;
    } cases[] = {
        {"five_hour", "Session (5 h)"},
        {"seven_day", "Week (all models)"},
        {"seven_day_opus", "Week · Opus"},
        {"seven_day_oauth_apps", "Week · Apps"},
        {"seven_day_foo_bar", "Week · Foo bar"},  // the key's own words stay as they are
    };
    for (const auto& c : cases) EXPECT_EQ(windowLabel(c.key), c.label) << c.key;
    EXPECT_EQ(extraName("seven_day_oauth_apps"), "Apps");
    EXPECT_EQ(extraName("seven_day_cowork_Team"), "Cowork Team");
}

// A record fetched in German follows a change of language; a window the
// answer did not carry (no key) keeps its empty label.
TEST(WindowLabel, RelabelInTheCurrentLanguage) {
    usage u;
    u.session.key = "five_hour", u.session.label = windowLabel("five_hour");
    u.extra.push_back({});
    u.extra[0].key = "seven_day_opus", u.extra[0].label = windowLabel("seven_day_opus");
    scopedStyle en(enGB);
    relabel(u);
    EXPECT_EQ(u.session.label, "Session (5 h)");
    EXPECT_EQ(u.week.label, "");
    EXPECT_EQ(u.extra[0].label, "Week · Opus");
}

// NaN compares false with every number, so plain bounds checks would let it through; it has to
// come out as 0. Values inside the range keep their fraction.
TEST(ClampPct, Bounds) {
    EXPECT_EQ(clampPct(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(clampPct(-3), 0);
    EXPECT_EQ(clampPct(100.5), 100);
    EXPECT_EQ(clampPct(std::numeric_limits<double>::infinity()), 100);
    EXPECT_EQ(clampPct(42.7), 42.7);
    EXPECT_EQ(clampPct(100), 100);
}

TEST(ParseTime, RFC3339) {
    timept t = parseTime("  2025-06-09T12:30:45.123456Z \t");
    ASSERT_FALSE(t.zero());
    EXPECT_EQ(t.us, (int64_t(1749472245) * 1000000) + 123456);
    EXPECT_EQ(t.offSec, 0);

    timept o = parseTime("2025-06-09T14:30:45+02:00");
    ASSERT_EQ(o.kind, timept::offsetKind);
    EXPECT_EQ(o.offSec, 7200);
    EXPECT_EQ(unixSec(o), 1749472245);  // same instant as 12:30:45Z

    // An offset of -00:30 puts UTC half an hour later: 1749472245 + 1800 = 1749474045. Of the nine
    // fraction digits six are kept and the rest cut, as rounding would give 123457.
    EXPECT_EQ(parseTime("2025-06-09T12:30:45.123456789-00:30").us, (int64_t(1749474045) * 1000000) + 123456);
}

// Numbers above 10^12 are milliseconds, smaller ones seconds, so both spellings of 1700000000 must
// meet at the same microsecond count.
TEST(ParseTime, NumbersSecondsOrMilliseconds) {
    scopedTZ tz("Europe/Berlin");
    timept s = parseTime("1700000000");
    timept ms = parseTime("1700000000000");
    EXPECT_EQ(s.kind, timept::localKind);
    EXPECT_EQ(s.us, ms.us);
    EXPECT_EQ(parseTime("1700000000123").us, int64_t(1700000000123) * 1000);
    EXPECT_EQ(unixSec(parseTime("1000000000000")), 1000000000000);  // exactly 10^12 counts as seconds
    EXPECT_EQ(unixSec(parseTime("1700000000.9")), 1700000000);      // fraction dropped
    EXPECT_EQ(unixSec(parseTime("1.7e9")), 1700000000);
}

// The numbers come from servers and files, so the C library's locale must
// not decide what a decimal point is.
TEST(ParseTime, NumbersIgnoreTheLocale) {
    scopedGermanNumeric de;
    if (!de.active) GTEST_SKIP() << "no German locale on this system";
    EXPECT_EQ(unixSec(parseTime("1700000000.9")), 1700000000);
    // The half millisecond is dropped as well, not turned into 500 microseconds.
    EXPECT_EQ(parseTime("1700000000123.5").us, int64_t(1700000000123) * 1000);
    // A reader that follows the German locale would take this comma as the decimal point.
    EXPECT_TRUE(parseTime("1700000000,9").zero());
}

// Several of these pass a plain strtod: "nan", "inf", "0x10", and "12abc" up to its letters. 30
// February would roll over into March under mktime. A date and time without an offset is refused
// rather than taken as local time.
TEST(ParseTime, ZeroTime) {
    for (const char* s : {"", "   ", "0", "-5", "abc", "nan", "NaN", "inf", "0x10", "2025-13-01T00:00:00Z",
                          "2025-02-30T00:00:00Z", "2025-01-01T00:00:00", "2025-01-01 00:00:00Z", "1e400",
                          "12abc", "2025-01-01T00:00:00.Z", "2025-01-01T24:00:00Z"})
        EXPECT_TRUE(parseTime(s).zero()) << '"' << s << '"';
}

TEST(LocalCalendar, AddDaysKeepsClockAcrossDST) {
    scopedTZ tz("Europe/Berlin");
    timept before = localAt(2025, 3, 29, 12, 0, 0);  // day before summer time
    timept after = addDays(before, 1);
    std::tm tm = localTm(after);
    EXPECT_EQ(tm.tm_hour, 12);
    EXPECT_EQ(tm.tm_mday, 30);
    // The clock skips an hour that night, so noon to noon is 23 hours; adding 86400 seconds would
    // land on 13:00.
    EXPECT_EQ(unixSec(after) - unixSec(before), 23 * 3600);
    EXPECT_EQ(unixSec(addDays(after, -1)), unixSec(before));
    EXPECT_EQ(weekdayMon0(localTm(localAt(2025, 6, 9))), 0);  // a Monday
    // This day has 25 hours: 15:00 is 16 hours after midnight, so subtracting the clock time would
    // end at 01:00.
    EXPECT_EQ(unixSec(localMidnight(localAt(2025, 10, 26, 15, 0, 0))), unixSec(localAt(2025, 10, 26)));
}

TEST(RFC3339Utc, Formats) {
    // The .9 is cut, not rounded up to the next second.
    EXPECT_EQ(rfc3339Utc(parseTime("2025-01-01T11:00:00.9+01:00")), "2025-01-01T10:00:00Z");
    EXPECT_EQ(rfc3339Utc(unixLocal(0)), "1970-01-01T00:00:00Z");
    EXPECT_EQ(rfc3339Utc(parseTime("2024-02-29T23:59:59Z")), "2024-02-29T23:59:59Z");
}

TEST(Errors, StatusErrIdentity) {
    EXPECT_TRUE(statusErr(401) == errAuth);
    EXPECT_TRUE(statusErr(403) == errForbidden);
    EXPECT_TRUE(statusErr(429) == errRate);
    error e = statusErr(500);
    EXPECT_EQ(e.message(), "net: HTTP 500");
    // A status without an error of its own is not equal to errNet but still belongs to it under
    // errIs, so code that means any network failure has to ask errIs.
    EXPECT_FALSE(e == errNet);
    EXPECT_TRUE(errIs(e, errNet));
    EXPECT_FALSE(error() == errNet);
    EXPECT_FALSE(bool(error()));
}

// The HTTP rows need their status looked at before any errIs test against errNet, which they also
// satisfy and which would give "Keine Verbindung". An empty error still gets a general word.
TEST(Errors, Texts) {
    struct {
        error e;
        const char* text;
    } cases[] = {
        {errHANoToken, "Kein HA-Zugangstoken"},
        {errHAAuth, "HA lehnt den Token ab"},
        {errHANet, "Home Assistant nicht erreichbar"},
        {errHANoSensor, "Claude-Sensoren nicht gefunden"},
        {errHANoValue, "Sensor liefert noch keinen Wert"},
        {errNoToken, "Kein Claude-Code-Login gefunden"},
        {errExpired, "Anmeldung abgelaufen – Claude Code einmal starten"},
        {errAuth, "Anmeldung abgelaufen – Claude Code einmal starten"},
        {errRate, "Zu viele Abrufe – nächster Versuch später"},
        {errForbidden, "Token hat keine Berechtigung"},
        {errFormat, "Antwort nicht lesbar (Format geändert?)"},
        {errInsecure, "Unsichere API-Adresse (nur https://)"},
        {errNet, "Keine Verbindung"},
        {statusErr(500), "Server-Fehler (HTTP 500)"},
        {statusErr(502), "Server-Fehler (HTTP 502)"},
        {error(), "Fehler"},
    };
    for (const auto& c : cases) EXPECT_EQ(errText(c.e), c.text) << c.e.message();
    // Errors that don't come from Home Assistant give an empty text here, although errText has one
    // for them.
    EXPECT_EQ(haErrText(errNet), "");
    EXPECT_EQ(haErrText(errHANet), "Home Assistant nicht erreichbar");
}

TEST(Errors, TextsInEnglish) {
    scopedStyle en(enUS);
    struct {
        error e;
        const char* text;
    } cases[] = {
        {errHANoToken, "No HA access token"},
        {errHAAuth, "HA rejected the token"},
        {errHANet, "Can't reach Home Assistant"},
        {errHANoSensor, "Claude sensors not found"},
        {errHANoValue, "Sensor has no value yet"},
        {errNoToken, "No Claude Code login found"},
        {errExpired, "Login expired – start Claude Code once"},
        {errAuth, "Login expired – start Claude Code once"},
        {errRate, "Too many requests – trying again later"},
        {errForbidden, "Token lacks permission"},
        {errFormat, "Unreadable answer (format changed?)"},
        {errInsecure, "Insecure API address (https:// only)"},
        {errNet, "No connection"},
        {statusErr(502), "Server error (HTTP 502)"},
        {error(), "Error"},
    };
    for (const auto& c : cases) EXPECT_EQ(errText(c.e), c.text) << c.e.message();
    EXPECT_EQ(haErrText(errNet), "");
    EXPECT_EQ(haErrText(errHAAuth), "HA rejected the token");
}
