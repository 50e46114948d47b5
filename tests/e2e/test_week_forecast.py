"""The week's forecast over the user's own week, in the real program: a
history of four earlier weeks worked eight hours a day on five days of each
window, and this week worked harder so far, gives the weekly card's
description a moment to the hour; the same week without the earlier ones
gives only the day; in English the hour as the locale's clock writes it. The
description is what a screen reader says: the weekday in full."""
import re
import time

import pytest

from harness import USAGE_PATH, route, until, usage_answer

TO_THE_HOUR = re.compile(r"Limit voraussichtlich (heute|morgen|Montag|Dienstag|Mittwoch|Donnerstag|Freitag|Samstag|Sonntag)"
                         r" gegen \d{1,2} Uhr")
TO_THE_DAY = re.compile(r"Limit voraussichtlich (heute|morgen|am \w+),")
TO_THE_HOUR_EN = re.compile(r"the limit is expected (today|tomorrow|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday)"
                            r" around \d{1,2}( [AP]M|:00)\b")
CARDS = {"de": "Woche (alle Modelle)", "en": "Week (all models)"}
PHRASE = {"de": "Limit voraussichtlich", "en": "the limit is expected"}


def write_history(path, begun, now, earlier):
    """Every 10 minutes from `earlier` weeks before the window began to now:
    the first eight hours of the first five days of each window worked, at
    2.5 points an hour before and 3 this week. The hours are counted from the
    window's start, so they are the same hours of the local week in any zone;
    a change of summer time within the five weeks moves the earlier ones by an
    hour, which leaves seven of the eight hours alike and the form of the
    moment as it is."""
    week = 7 * 86400
    with open(path, "w", newline="") as f:
        for w in range(earlier, -1, -1):
            start, pct = begun - w * week, 0.0
            rate = 3.0 if w == 0 else 2.5
            for t in range(start, min(start + week, now + 1), 600):
                into = (t - 600 - start) % 86400
                if t > start and (t - 600 - start) // 86400 < 5 and into < 8 * 3600:
                    pct = min(100.0, pct + rate / 6)
                f.write("%d,10.00,%.2f,%d,%d,-1.00\r\n" % (t, pct, now + 2 * 3600, start + week))
            last = pct
    return last


@pytest.mark.parametrize("earlier, lang, form", [(4, "de", TO_THE_HOUR), (0, "de", TO_THE_DAY), (4, "en", TO_THE_HOUR_EN)],
                         ids=["four earlier weeks", "this week only", "in English"])
def test_the_weekly_card_names_the_hour_the_users_week_reaches_the_limit(zw, login, usage, earlier, lang, form):
    now = int(time.time())
    # Sixteen hours into the window's third day, whatever the minute: three
    # working days done, the fourth not begun.
    begun = now // 3600 * 3600 - 2 * 86400 - 16 * 3600
    week_pct = write_history(zw.history_file, begun, now, earlier)
    assert round(week_pct) == 72
    resets = (now + 2 * 3600, begun + 7 * 86400)
    usage.routes([route(USAGE_PATH, usage_answer(10, resets, week=72, opus=None))])
    zw.settings.set("Optionen", {"Quelle": "claude", "Kompakt": 0, "Sprache": lang})
    main = zw.start(login)

    def forecast_card():
        t = main.tree()
        e = t and t.find(CARDS[lang])
        return e if e and PHRASE[lang] in e.description else None
    card = until(forecast_card, 20)
    assert card, "the weekly card carries a forecast: %r" % (main.tree() and main.tree().find(CARDS[lang]),)
    assert form.search(card.description), card.description
