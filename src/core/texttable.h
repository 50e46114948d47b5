// Every text a user sees, German (the key, the program's own wording) beside
// English. Written in UTF-8 as it reads; "{1}", "{2}" … are the parameters a
// call fills in, in any order the language needs. lang.h finds rows by their
// German text when the program is compiled, so a row is only ever added
// here, never spelled a second time; a native test checks that each has
// English, that no German text is here twice and that both languages have
// the same placeholders.
#pragma once
#include <string_view>

struct textRow {
    std::string_view de, en;
};

inline constexpr textRow textTable[] = {
    // ============================================================ numbers and times
    {"{1} %", "{1}%"},
    {"jetzt", "now"},
    {"{1} Min.", "{1} min"},
    {"{1} Std. {2} Min.", "{1} h {2} min"},
    {"{1} T. {2} Std.", "{1} d {2} h"},
    {"morgen {1}", "tomorrow {1}"},
    {"Mo", "Mon"},
    {"Di", "Tue"},
    {"Mi", "Wed"},
    {"Do", "Thu"},
    {"Fr", "Fri"},
    {"Sa", "Sat"},
    {"So", "Sun"},
    {"Montag", "Monday"},
    {"Dienstag", "Tuesday"},
    {"Mittwoch", "Wednesday"},
    {"Donnerstag", "Thursday"},
    {"Freitag", "Friday"},
    {"Samstag", "Saturday"},
    {"Sonntag", "Sunday"},
    {"Tag", "day"},
    {"Tagen", "days"},

    // ============================================================ credits and status line
    {"{1} / {2} Credits", "{1} / {2} credits"},
    {"{1} von {2} Credits verbraucht · noch {3}", "{1} of {2} credits used · {3} left"},
    {"Aktualisiere …", "Refreshing…"},
    {"⚠ {1} · Stand {2}", "⚠ {1} · as of {2}"},
    {"Stand {1}", "As of {1}"},
    {"über Home Assistant", "via Home Assistant"},
    {"über Header", "via header"},

    // ============================================================ window labels and title
    {"Session (5 Std.)", "Session (5 h)"},
    {"Woche (alle Modelle)", "Week (all models)"},
    {"Woche · {1}", "Week · {1}"},
    {"Claude {1} % · Woche {2} %", "Claude {1}% · Week {2}%"},

    // ============================================================ errors
    {"Kein HA-Zugangstoken", "No HA access token"},
    {"HA lehnt den Token ab", "HA rejects the token"},
    {"Home Assistant nicht erreichbar", "Home Assistant not reachable"},
    {"Claude-Sensoren nicht gefunden", "Claude sensors not found"},
    {"Sensor liefert noch keinen Wert", "Sensor has no value yet"},
    {"Kein Claude-Code-Login gefunden", "No Claude Code login found"},
    {"Anmeldung abgelaufen – Claude Code einmal starten", "Login expired – start Claude Code once"},
    {"Zu viele Abrufe – nächster Versuch später", "Too many requests – trying again later"},
    {"Token hat keine Berechtigung", "Token lacks permission"},
    {"Antwort nicht lesbar (Format geändert?)", "Answer not readable (format changed?)"},
    {"Unsichere API-Adresse (nur https://)", "Insecure API address (https:// only)"},
    {"Keine Verbindung", "No connection"},
    {"Server-Fehler ({1})", "Server error ({1})"},
    {"Fehler", "Error"},

    // ============================================================ forecast
    {"um {1}", "at {1}"},
    {"morgen um {1}", "tomorrow at {1}"},
    {"am {1} um {2}", "on {1} at {2}"},
    {"voraussichtlich heute", "expected today"},
    {"voraussichtlich morgen", "expected tomorrow"},
    {"voraussichtlich am {1}", "expected on {1}"},
    {"weniger als einen Tag", "less than a day"},
    {"etwa einen Tag", "about a day"},
    {"etwa {1} Tage", "about {1} days"},

    // ============================================================ notifications
    {"Session-Limit erreicht", "Session limit reached"},
    {"Session-Limit erreicht – wieder frei {1}", "Session limit reached – free again {1}"},
    {"Session wieder frei – das Limit ist zurückgesetzt", "Session free again – the limit has reset"},
    {"Session bei {1}", "Session at {1}"},
    {"Session bei {1} – bei diesem Tempo {2} erschöpft", "Session at {1} – at this pace used up {2}"},
    {"{1} (Reset {2})", "{1} (reset {2})"},

    // ============================================================ release check
    {"Prüfe auf Updates …", "Checking for updates…"},
    {"Neu: v{1} (installiert: v{2})", "New: v{1} (installed: v{2})"},
    {"GitHub nicht erreichbar – später erneut", "GitHub not reachable – trying again later"},
    {"v{1} ist aktuell", "v{1} is up to date"},
    {"Installiert: v{1}", "Installed: v{1}"},
    {"Installiert: v{1} · geprüft {2}", "Installed: v{1} · checked {2}"},
};
