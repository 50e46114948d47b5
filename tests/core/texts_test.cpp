// Display texts: countdown, reset instants (Berlin, incl. daylight-saving
// changes), decimal-comma numbers, the credit line and the status line; each
// in English too, with a 12-hour and a 24-hour clock.
#include "texts.h"

#include <gtest/gtest.h>

#include "palette.h"
#include "testutil.h"

namespace {

constexpr int64_t sec = usPerSec, minute = 60 * sec, hour = 60 * minute, day = 24 * hour;

timept after(const timept& t, int64_t us) {
    timept r = t;
    r.us += us;
    return r;
}

// Shown short, spoken in words: one or many of each unit, and no unit of zero.
TEST(untilText, table) {
    const timept now = unixLocal(1'750'000'000);
    const struct {
        int64_t left;
        const char *text, *spoken;
    } rows[] = {
        {90 * sec, "2 Min.", "2 Minuten"},
        {1, "1 Min.", "1 Minute"},  // the smallest step left still counts as a minute
        {60 * sec, "1 Min.", "1 Minute"},
        {60 * minute, "1 Std. 0 Min.", "1 Stunde"},
        {60 * minute + 1 * sec, "1 Std. 1 Min.", "1 Stunde 1 Minute"},
        {59 * minute + 30 * sec, "1 Std. 0 Min.", "1 Stunde"},
        {25 * hour + 58 * minute + 30 * sec, "1 T. 1 Std.", "1 Tag 1 Stunde"},
        {day + 23 * hour + 58 * minute + 30 * sec, "1 T. 23 Std.", "1 Tag 23 Stunden"},
        {day + 23 * hour + 59 * minute + 30 * sec, "2 T. 0 Std.", "2 Tage"},
        {1439 * minute, "23 Std. 59 Min.", "23 Stunden 59 Minuten"},  // below 1440 minutes never days
        {1440 * minute, "1 T. 0 Std.", "1 Tag"},                    // a whole day drops the minutes
        {8 * day + 5 * hour + 59 * minute, "8 T. 5 Std.", "8 Tage 5 Stunden"},
        {0, "jetzt", "jetzt"},
        {-5 * minute, "jetzt", "jetzt"},
    };
    for (const auto& r : rows) {
        const timept t = after(now, r.left);
        EXPECT_EQ(untilText(t, now), r.text) << r.left << " us";
        EXPECT_EQ(said([&] { return untilText(t, now); }), r.spoken) << r.left << " us";
    }
    EXPECT_EQ(untilText(zeroTime(), now), "");
    EXPECT_EQ(said([&] { return untilText(zeroTime(), now); }), "");
}

TEST(untilText, english) {
    scopedStyle en(enUS);
    const timept now = unixLocal(1'750'000'000);
    const struct {
        int64_t left;
        const char *text, *spoken;
    } rows[] = {
        {90 * sec, "2 min", "2 minutes"},
        {60 * sec, "1 min", "1 minute"},
        {60 * minute, "1 h 0 min", "1 hour"},
        {2 * hour + 14 * minute, "2 h 14 min", "2 hours 14 minutes"},
        {day + 23 * hour + 58 * minute + 30 * sec, "1 d 23 h", "1 day 23 hours"},
        {3 * day, "3 d 0 h", "3 days"},
        {0, "now", "now"},
    };
    for (const auto& r : rows) {
        const timept t = after(now, r.left);
        EXPECT_EQ(untilText(t, now), r.text) << r.left << " us";
        EXPECT_EQ(said([&] { return untilText(t, now); }), r.spoken) << r.left << " us";
    }
}

TEST(whenText, sameDayTomorrowAndWeekdayForm) {
    scopedTZ tz("Europe/Berlin");
    const timept now = localAt(2025, 1, 5, 14, 0);  // a Sunday
    const struct {
        timept t;
        const char* text;
    } rows[] = {
        {localAt(2025, 1, 5, 7, 7), "07:07"},
        {localAt(2025, 1, 5, 23, 59), "23:59"},
        {localAt(2025, 1, 5, 0, 0), "00:00"},  // earlier today: no word for it
        {localAt(2025, 1, 6, 0, 0), "morgen 00:00"},
        {localAt(2025, 1, 6, 23, 59), "morgen 23:59"},
        {localAt(2025, 1, 7, 0, 0), "Di 07.01. 00:00"},
        {localAt(2025, 1, 4, 10, 0), "Sa 04.01. 10:00"},  // yesterday
        {localAt(2025, 1, 15, 9, 5), "Mi 15.01. 09:05"},  // more than a week ahead, no year
        {localAt(2024, 12, 31, 18, 30), "Di 31.12. 18:30"},
    };
    for (const auto& r : rows) EXPECT_EQ(whenText(r.t, now), r.text);
    EXPECT_EQ(whenText(localAt(2026, 1, 5, 14, 30), localAt(2026, 1, 1, 12, 0)), "Mo 05.01. 14:30");
    EXPECT_EQ(whenText(localAt(2026, 1, 1, 1, 0), localAt(2025, 12, 31, 22, 0)), "morgen 01:00");
    EXPECT_EQ(whenText(zeroTime(), now), "");
}

TEST(whenText, tomorrowIsTheNextCalendarDateAcrossDaylightSaving) {
    scopedTZ tz("Europe/Berlin");
    // Spring: 2025-03-30 has 23 hours. 24 hours after 23:30 on the 29th is
    // already 00:30 on the 31st, which is not tomorrow.
    const timept spring = localAt(2025, 3, 29, 23, 30);
    EXPECT_EQ(whenText(localAt(2025, 3, 30, 23, 0), spring), "morgen 23:00");
    EXPECT_EQ(whenText(after(spring, day), spring), "Mo 31.03. 00:30");
    EXPECT_EQ(whenText(localAt(2025, 3, 30, 3, 0), localAt(2025, 3, 30, 1, 30)), "03:00");
    // Autumn: 2025-10-26 has 25 hours.
    const timept autumn = localAt(2025, 10, 26, 0, 30);
    EXPECT_EQ(whenText(localAt(2025, 10, 27, 0, 10), autumn), "morgen 00:10");
    EXPECT_EQ(whenText(after(autumn, day), autumn), "23:30");  // 24 hours later is still the same date
    EXPECT_EQ(whenText(localAt(2025, 10, 27, 23, 59), localAt(2025, 10, 25, 23, 59)), "Mo 27.10. 23:59");
}

// The locale's clock and date order; the same instants as above.
TEST(whenText, englishFollowsTheLocale) {
    scopedTZ tz("Europe/Berlin");
    const timept now = localAt(2025, 1, 5, 14, 0);  // a Sunday
    const struct {
        timept t;
        usGB text;
    } rows[] = {
        {localAt(2025, 1, 5, 7, 7), {"7:07 AM", "07:07"}},
        {localAt(2025, 1, 5, 0, 0), {"12:00 AM", "00:00"}},
        {localAt(2025, 1, 5, 12, 0), {"12:00 PM", "12:00"}},
        {localAt(2025, 1, 5, 23, 59), {"11:59 PM", "23:59"}},
        {localAt(2025, 1, 6, 0, 0), {"tomorrow 12:00 AM", "tomorrow 00:00"}},
        {localAt(2025, 1, 7, 13, 5), {"Tue 1/7 1:05 PM", "Tue 07/01 13:05"}},
        {localAt(2024, 12, 31, 18, 30), {"Tue 12/31 6:30 PM", "Tue 31/12 18:30"}},
        {localAt(2025, 1, 11, 9, 0), {"Sat 1/11 9:00 AM", "Sat 11/01 09:00"}},
    };
    for (const auto& r : rows) EXPECT_EQ(inEnglish([&] { return whenText(r.t, now); }), r.text);
    scopedStyle en(enUS);
    EXPECT_EQ(whenText(localAt(2025, 3, 30, 23, 0), localAt(2025, 3, 29, 23, 30)), "tomorrow 11:00 PM");
    EXPECT_EQ(whenText(zeroTime(), now), "");
}

TEST(weekdays, bothLanguages) {
    const char* de[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const char* deLong[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    const char* en[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const char* enLong[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(weekdayShort(d), de[d]);
        EXPECT_EQ(longWeekday(d), deLong[d]);
        scopedStyle s(enGB);
        EXPECT_EQ(weekdayShort(d), en[d]);
        EXPECT_EQ(longWeekday(d), enLong[d]);
    }
    EXPECT_EQ(plural(1), "Tag");
    EXPECT_EQ(plural(3), "Tagen");
    EXPECT_EQ(plural(0), "Tagen");
    scopedStyle s(enUS);
    EXPECT_EQ(plural(1), "day");
    EXPECT_EQ(plural(3), "days");
    EXPECT_EQ(plural(0), "days");
}

TEST(numbers, decimalComma) {
    const struct {
        double x;
        const char *one, *two;
    } rows[] = {
        {7, "7", "7,00"},
        {12.34, "12,3", "12,34"},
        {12.96, "13,0", "12,96"},
        {0.25, "0,2", "0,25"},  // an exact tie goes to the even digit
        {0.35, "0,3", "0,35"},  // 0.35 is stored a little below, so it rounds down
        {0.125, "0,1", "0,12"},
        {99.96, "100,0", "99,96"},
        {100.4, "100", "100,40"},
        {100.5, "101", "100,50"},  // from 100 on: nearest integer, halves away from zero
        {-2.5, "-2,5", "-2,50"},
        {-2, "-2", "-2,00"},
        {0, "0", "0,00"},
        {-0.0, "0", "-0,00"},
        {1234567, "1234567", "1234567,00"},  // no thousands separator
    };
    for (const auto& r : rows) {
        EXPECT_EQ(num1(r.x), r.one) << r.x;
        EXPECT_EQ(num2(r.x), r.two) << r.x;
    }
}

// The same rounding with a decimal point, and no space before the percent sign.
TEST(numbers, englishDecimalPoint) {
    scopedStyle en(enUS);
    const struct {
        double x;
        const char *one, *two;
    } rows[] = {
        {7, "7", "7.00"},        {12.34, "12.3", "12.34"}, {0.25, "0.2", "0.25"},
        {99.96, "100.0", "99.96"}, {100.5, "101", "100.50"}, {-2.5, "-2.5", "-2.50"},
        {-0.0, "0", "-0.00"},    {1234567, "1234567", "1234567.00"},  // no thousands separator either
    };
    for (const auto& r : rows) {
        EXPECT_EQ(num1(r.x), r.one) << r.x;
        EXPECT_EQ(num2(r.x), r.two) << r.x;
    }
    EXPECT_EQ(pctText(38.4), "38%");
    EXPECT_EQ(pctText(99.5), "100%");
}

TEST(pctText, german) {
    EXPECT_EQ(pctText(38.4), "38 %");
    EXPECT_EQ(pctText(0.5), "1 %");  // halves away from zero
    EXPECT_EQ(pctText(0), "0 %");
}

TEST(creditSub, bothFormsAndNoNegativeRest) {
    EXPECT_EQ(creditSub({12.34, 50, 24.68}, true), "12,34 / 50 Credits");
    EXPECT_EQ(creditSub({12.34, 50, 24.68}, false), "12,34 von 50 Credits verbraucht \u00b7 noch 37,66");
    EXPECT_EQ(creditSub({60, 50, 100}, false), "60,00 von 50 Credits verbraucht \u00b7 noch 0,00");
    EXPECT_EQ(creditSub({0, 12.5, 0}, true), "0,00 / 12,5 Credits");
}

TEST(creditSub, english) {
    scopedStyle en(enGB);
    EXPECT_EQ(creditSub({12.34, 50, 24.68}, true), "12.34 / 50 credits");
    EXPECT_EQ(creditSub({12.34, 50, 24.68}, false), "12.34 of 50 credits used \u00b7 37.66 left");
    EXPECT_EQ(creditSub({60, 50, 100}, false), "60.00 of 50 credits used \u00b7 0.00 left");
}

TEST(statusText, rulesInOrder) {
    scopedTZ tz("Europe/Berlin");
    usage u;
    u.at = localAt(2025, 6, 2, 9, 5);
    u.source = "usage";
    usage viaHA = u;
    viaHA.source = "ha";
    usage viaHeader = u;
    viaHeader.source = "header";
    const std::string dot = " \u00b7 ";
    const struct {
        statusIn in;
        std::string text;
        uint32_t colour;
    } rows[] = {
        {{true, &u, errRate, "max"}, "Aktualisiere \u2026", pal::muted},  // a running fetch wins over an error
        {{true, nullptr, {}, ""}, "Aktualisiere \u2026", pal::muted},
        // Waiting for the network after a wake is no error, with data or without.
        {{false, &u, {}, "max", true}, "Warte auf Netzwerk \u2026", pal::muted},
        {{false, nullptr, {}, "", true}, "Warte auf Netzwerk \u2026", pal::muted},
        {{true, &u, {}, "max", true}, "Aktualisiere \u2026", pal::muted},
        {{false, nullptr, errAuth, ""}, "", pal::muted},  // no data: the body explains the error
        {{false, nullptr, {}, ""}, "", pal::muted},
        {{false, &u, errRate, "max"}, "\u26a0 " + errText(errRate) + dot + "Stand 09:05", pal::amber},
        {{false, &u, statusErr(502), ""}, "\u26a0 Server-Fehler (HTTP 502)" + dot + "Stand 09:05", pal::amber},
        {{false, &u, {}, ""}, "Stand 09:05", pal::muted},
        {{false, &u, {}, "max"}, "Stand 09:05" + dot + "Max", pal::muted},
        {{false, &u, {}, "team_Pro"}, "Stand 09:05" + dot + "Team_Pro", pal::muted},  // only the first letter changes
        {{false, &u, {}, "Pro"}, "Stand 09:05" + dot + "Pro", pal::muted},
        {{false, &viaHA, {}, ""}, "Stand 09:05" + dot + "\u00fcber Home Assistant", pal::muted},
        {{false, &viaHeader, {}, ""}, "Stand 09:05" + dot + "\u00fcber Header", pal::muted},
    };
    for (const auto& r : rows) {
        statusLine s = statusText(r.in);
        EXPECT_EQ(s.text, r.text);
        EXPECT_EQ(s.colour, r.colour) << r.text;
    }
}

TEST(statusText, english) {
    scopedTZ tz("Europe/Berlin");
    usage u;
    u.at = localAt(2025, 6, 2, 21, 5);
    u.source = "usage";
    usage viaHA = u;
    viaHA.source = "ha";
    usage viaHeader = u;
    viaHeader.source = "header";
    const std::string dot = " \u00b7 ";
    const std::string rate = "\u26a0 Too many requests \u2013 trying again later" + dot;
    const struct {
        statusIn in;
        usGB text;
    } rows[] = {
        {{true, &u, errRate, "max"}, {"Refreshing\u2026", "Refreshing\u2026"}},
        {{false, nullptr, errAuth, ""}, {"", ""}},
        {{false, &u, {}, "max", true}, {"Waiting for network\u2026", "Waiting for network\u2026"}},
        {{false, &u, errRate, "max"}, {rate + "as of 9:05 PM", rate + "as of 21:05"}},
        {{false, &u, statusErr(502), ""},
         {"\u26a0 Server error (HTTP 502)" + dot + "as of 9:05 PM", "\u26a0 Server error (HTTP 502)" + dot + "as of 21:05"}},
        {{false, &u, {}, "max"}, {"As of 9:05 PM" + dot + "Max", "As of 21:05" + dot + "Max"}},
        {{false, &viaHA, {}, ""}, {"As of 9:05 PM" + dot + "via Home Assistant", "As of 21:05" + dot + "via Home Assistant"}},
        {{false, &viaHeader, {}, ""}, {"As of 9:05 PM" + dot + "via header", "As of 21:05" + dot + "via header"}},
    };
    for (const auto& r : rows) EXPECT_EQ(inEnglish([&] { return statusText(r.in).text; }), r.text);
}

// A line short of room: its forms from the whole to the shortest, every
// part kept before fewer are, a fact's full words before a filler's. The
// error's name and the time stay whole in each; the time goes last.
TEST(statusText, formsShortOfRoom) {
    scopedTZ tz("Europe/Berlin");
    usage u;
    u.at = localAt(2025, 6, 2, 9, 5);
    u.source = "ha";
    const std::string dot = " \u00b7 ", rate = "\u26a0 Zu viele Abrufe";
    const struct {
        statusIn in;
        std::vector<std::string> forms;
    } rows[] = {
        {{false, &u, errRate, ""},
         {rate + " \u2013 n\u00e4chster Versuch sp\u00e4ter" + dot + "Stand 09:05",
          rate + " \u2013 n\u00e4chster Versuch sp\u00e4ter" + dot + "09:05", rate + dot + "Stand 09:05", rate + dot + "09:05",
          rate + " \u2013 n\u00e4chster Versuch sp\u00e4ter", rate, "\u26a0 Fehler" + dot + "Stand 09:05",
          "\u26a0 Fehler" + dot + "09:05", "\u26a0 Fehler"}},
        {{false, &u, errNet, ""},
         {"\u26a0 Keine Verbindung" + dot + "Stand 09:05", "\u26a0 Keine Verbindung" + dot + "09:05", "\u26a0 Keine Verbindung",
          "\u26a0 Fehler" + dot + "Stand 09:05", "\u26a0 Fehler" + dot + "09:05", "\u26a0 Fehler"}},
        {{false, &u, {}, ""},
         {"Stand 09:05" + dot + "\u00fcber Home Assistant", "09:05" + dot + "\u00fcber Home Assistant", "Stand 09:05", "09:05"}},
        {{true, &u, {}, ""}, {"Aktualisiere \u2026"}},
    };
    for (const auto& r : rows) {
        const statusLine st = statusText(r.in);
        EXPECT_EQ(joinedFull(st.parts), st.text);
        EXPECT_EQ(lineForms(st.parts), r.forms) << st.text;
    }
    // A line built without parts is drawn as one.
    EXPECT_EQ(lineForms(partsOf(statusLine{"Bitte warten", colStatus, {}})), std::vector<std::string>{"Bitte warten"});
    // In English the time after the error is "as of", in the middle of the line.
    scopedStyle en(enUS);
    const statusLine st = statusText({false, &u, errNet, ""});
    EXPECT_EQ(lineForms(st.parts),
              (std::vector<std::string>{"\u26a0 No connection" + dot + "as of 9:05 AM", "\u26a0 No connection" + dot + "9:05 AM",
                                        "\u26a0 No connection", "\u26a0 Error" + dot + "as of 9:05 AM",
                                        "\u26a0 Error" + dot + "9:05 AM", "\u26a0 Error"}));
}

// A footer of notes keeps its facts and drops notes from the end.
TEST(partsOf, notesGoFromTheEnd) {
    const std::string dot = " \u00b7 ";
    const std::vector<linePart> parts = partsOf("Seit 10.03. 03:26" + dot + "Quelle: HA" + dot + "100 % = eins", 1);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(joinedFull(parts), "Seit 10.03. 03:26" + dot + "Quelle: HA" + dot + "100 % = eins");
    EXPECT_EQ(lineForms(parts), (std::vector<std::string>{"Seit 10.03. 03:26" + dot + "Quelle: HA" + dot + "100 % = eins",
                                                         "Seit 10.03. 03:26" + dot + "Quelle: HA",
                                                         "Seit 10.03. 03:26" + dot + "100 % = eins", "Seit 10.03. 03:26"}));
    EXPECT_EQ(lineForms(partsOf("a" + dot + "b", 0)), (std::vector<std::string>{"a" + dot + "b", "a", "b"}));
}

// An error's name short of room: without the words after its dash and
// without a bracket of words; a bracket with the status stays.
TEST(errBrief, theNameAlone) {
    const struct {
        error e;
        const char* brief;
    } rows[] = {
        {errRate, "Zu viele Abrufe"},
        {errExpired, "Anmeldung abgelaufen"},
        {errFormat, "Antwort nicht lesbar"},
        {errInsecure, "Unsichere API-Adresse"},
        {statusErr(503), "Server-Fehler (HTTP 503)"},
        {errNet, "Keine Verbindung"},
    };
    for (const auto& r : rows) EXPECT_EQ(errBrief(r.e), r.brief) << errText(r.e);
}

}  // namespace
