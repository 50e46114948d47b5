// Every text a user sees, German (the key, the program's own wording) beside
// English. Written in UTF-8 as it reads; "{1}", "{2}" … are the parameters a
// call fills in, in any order the language needs. lang.h finds rows by their
// German text when the program is compiled, so a row is only ever added
// here, never spelled a second time; a native test checks that each has
// English, that no German text is here twice and that both languages have
// the same placeholders.
//
// A row whose shown form a listener would not understand, a short form of
// the screen ("Std.", "Ø", "h" after a number), carries its spoken form in
// the last two columns, German and English (see lang.h); a column left out
// speaks the shown form. Spoken forms keep the placeholders of their row.
#pragma once
#include <string_view>

struct textRow {
    std::string_view de, en;
    std::string_view deSpoken = {}, enSpoken = {};
};

inline constexpr textRow textTable[] = {
    // ============================================================ numbers and times
    {"{1} %", "{1}%"},
    {"jetzt", "now"},
    {"{1} Min.", "{1} min"},
    {"{1} Std. {2} Min.", "{1} h {2} min"},
    {"{1} T. {2} Std.", "{1} d {2} h"},
    // The spoken countdown counts in words, each unit by its number.
    {"1 Minute", "1 minute"},
    {"{1} Minuten", "{1} minutes"},
    {"1 Stunde", "1 hour"},
    {"{1} Stunden", "{1} hours"},
    {"1 Tag", "1 day"},
    {"{1} Tage", "{1} days"},
    {"morgen {1}", "tomorrow {1}"},
    {"Mo", "Mon", "Montag", "Monday"},
    {"Di", "Tue", "Dienstag", "Tuesday"},
    {"Mi", "Wed", "Mittwoch", "Wednesday"},
    {"Do", "Thu", "Donnerstag", "Thursday"},
    {"Fr", "Fri", "Freitag", "Friday"},
    {"Sa", "Sat", "Samstag", "Saturday"},
    {"So", "Sun", "Sonntag", "Sunday"},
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
    {"Warte auf Netzwerk …", "Waiting for network…"},
    {"⚠ {1} · Stand {2}", "⚠ {1} · as of {2}"},
    {"Stand {1}", "As of {1}"},
    {"über Home Assistant", "via Home Assistant"},
    {"über Header", "via header"},

    // ============================================================ window labels and title
    {"Session (5 Std.)", "Session (5 h)", "Session, 5 Stunden", "Session, 5 hours"},
    {"Woche (alle Modelle)", "Week (all models)"},
    {"Woche · {1}", "Week · {1}"},
    {"Claude {1} % · Woche {2} %", "Claude {1}% · Week {2}%"},

    // ============================================================ errors
    {"Kein HA-Zugangstoken", "No HA access token"},
    {"HA lehnt den Token ab", "HA rejected the token"},
    {"Home Assistant nicht erreichbar", "Can't reach Home Assistant"},
    {"Claude-Sensoren nicht gefunden", "Claude sensors not found"},
    {"Sensor liefert noch keinen Wert", "Sensor has no value yet"},
    {"Kein Claude-Code-Login gefunden", "No Claude Code login found"},
    {"Anmeldung abgelaufen – Claude Code einmal starten", "Login expired – start Claude Code once"},
    {"Zu viele Abrufe – nächster Versuch später", "Too many requests – trying again later"},
    {"Token hat keine Berechtigung", "Token lacks permission"},
    {"Antwort nicht lesbar (Format geändert?)", "Unreadable answer (format changed?)"},
    {"Unsichere API-Adresse (nur https://)", "Insecure API address (https:// only)"},
    {"Keine Verbindung", "No connection"},
    {"Server-Fehler ({1})", "Server error ({1})"},
    {"Fehler", "Error"},

    // ============================================================ forecast
    {"um {1}", "at {1}"},
    {"morgen um {1}", "tomorrow at {1}"},
    {"am {1} um {2}", "on {1} at {2}"},
    // The forecast's line, the end of a sentence: "At this pace the limit
    // is reached at 9:01 AM".
    {"Limit {1}", "the limit is reached {1}"},
    {"Limit voraussichtlich heute", "the limit is expected today"},
    {"Limit voraussichtlich morgen", "the limit is expected tomorrow"},
    {"Limit voraussichtlich am {1}", "the limit is expected on {1}"},
    {"Limit voraussichtlich {1} gegen {2}", "the limit is expected {1} around {2}"},
    {"heute", "today"},
    {"morgen", "tomorrow"},
    {"{1} Uhr", "{1}"},
    {"weniger als einen Tag", "less than a day"},
    {"etwa einen Tag", "about a day"},
    {"etwa {1} Tage", "about {1} days"},

    // ============================================================ notifications
    {"Session-Limit erreicht", "Session limit reached"},
    {"Session-Limit erreicht – wieder frei {1}", "Session limit reached – free again {1}"},
    {"Session wieder frei – das Limit ist zurückgesetzt", "Session free again – the limit has reset"},
    {"Session bei {1}", "Session at {1}"},
    {"Session bei {1} – bei diesem Tempo {2} erschöpft", "Session at {1} – at this pace the limit is reached {2}"},
    {"{1} (Reset {2})", "{1} (resets {2})"},

    // ============================================================ release check
    {"Prüfe auf Updates …", "Checking for updates…"},
    {"Neu: v{1} (installiert: v{2})", "New: v{1} (installed: v{2})", "Neu: Version {1} (installiert: Version {2})",
     "New: version {1} (installed: version {2})"},
    {"GitHub nicht erreichbar – später erneut", "Can't reach GitHub – trying again later"},
    {"v{1} ist aktuell", "v{1} is up to date", "Version {1} ist aktuell", "Version {1} is up to date"},
    {"Installiert: v{1}", "Installed: v{1}", "Installiert: Version {1}", "Installed: version {1}"},
    {"Installiert: v{1} · geprüft {2}", "Installed: v{1} · checked {2}", "Installiert: Version {1} · geprüft {2}",
     "Installed: version {1} · checked {2}"},
    // What is left of the line when the options panel is short of room.
    {"geprüft {1}", "checked {1}"},
    // ============================================================ frames, title buttons, tray, screen readers
    {"Optionen", "Options"},
    {"Statistik", "Statistics"},
    {"Optionen – Zeigwerk", "Options – Zeigwerk"},
    {"Statistik – Zeigwerk", "Statistics – Zeigwerk"},
    {"Immer im Vordergrund", "Always on top"},
    {"Minimieren", "Minimize"},
    {"Schließen", "Close"},
    {"Aktualisieren", "Refresh"},
    {"Anzeigen", "Show"},
    {"Beenden", "Quit"},
    {"Umschalten", "Toggle"},
    {"Auswählen", "Select"},
    {"Drücken", "Press"},

    // ============================================================ profiles
    {"Ein Profilname hat 1 bis 32 Zeichen: Buchstaben, Ziffern, Leerzeichen, „-“ und „_“, ohne Leerzeichen am "
     "Anfang oder Ende. Die Gerätenamen von Windows (CON, PRN, AUX, NUL, COM1 bis COM9, LPT1 bis LPT9) gehen nicht.",
     "A profile name has 1 to 32 characters: letters, digits, spaces, “-” and “_”, without a space at the start or "
     "end. Windows' device names (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9) are not allowed.",
     "Ein Profilname hat 1 bis 32 Zeichen: Buchstaben, Ziffern, Leerzeichen, Bindestriche und Unterstriche, ohne "
     "Leerzeichen am Anfang oder Ende. Die Gerätenamen von Windows (CON, PRN, AUX, NUL, COM1 bis COM9, LPT1 bis LPT9) "
     "gehen nicht.",
     "A profile name has 1 to 32 characters: letters, digits, spaces, hyphens and underscores, without a space at the "
     "start or end. Windows' device names (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9) are not allowed."},
    {"„{1}“ taugt nicht als Profilname.", "“{1}” cannot be a profile name."},
    {"Nach „--profile“ fehlt der Name des Profils.", "The profile's name is missing after “--profile”."},
    {"Neues Profil …", "New profile …"},
    {"Neues Profil", "New profile"},
    {"Neues Profil – Zeigwerk", "New profile – Zeigwerk"},
    {"Name des Profils", "Profile name"},
    {"Starten", "Start"},

    // ============================================================ main window
    {"Statusleiste", "Status bar"},
    {"Update v{1} verfügbar", "Update v{1} available", "Update auf Version {1} verfügbar", "Update to version {1} available"},
    {"Update v{1}", "Update v{1}", "Update auf Version {1}", "Update to version {1}"},
    {"Lade Nutzungsdaten …", "Loading usage data…"},
    {"Einen Moment bitte.", "One moment, please."},
    {"Extra-Guthaben (Monat)", "Extra credit (this month)"},
    {"Reset in {1} · {2}", "Reset in {1} · {2}"},
    {"Reset-Zeit unbekannt", "Reset time unknown"},
    {"Zurückgesetzt – noch nicht wieder genutzt", "Reset – not used since"},
    {"Bei diesem Tempo", "At this pace"},
    {"{1} vor dem Reset", "{1} before the reset"},
    {"Starte Claude Code einmal (Terminal: „claude“), dann erneuert es die Anmeldung. Zeigwerk schaut jede Minute "
     "nach und macht von selbst weiter.",
     "Start Claude Code once (in a terminal: “claude”) and it renews the login. Zeigwerk checks again every minute "
     "and carries on by itself."},
    {"In den Optionen (⚙) unter „Home Assistant“ ein langlebiges Zugangstoken einfügen.\n\nErstellen in HA: Profil "
     "(unten links) → Sicherheit → Langlebige Zugangstoken → Token erstellen.",
     "Paste a long-lived access token into the options (⚙) under “Home Assistant”.\n\nCreate it in HA: Profile "
     "(bottom left) → Security → Long-lived access tokens → Create token.",
     // The arrows are for the eye; a voice would say "right arrow".
     "In den Optionen (⚙) unter „Home Assistant“ ein langlebiges Zugangstoken einfügen.\n\nErstellen in HA: Profil "
     "(unten links), Sicherheit, Langlebige Zugangstoken, Token erstellen.",
     "Paste a long-lived access token into the options (⚙) under “Home Assistant”.\n\nCreate it in HA: Profile "
     "(bottom left), Security, Long-lived access tokens, Create token."},
    {"Das Zugangstoken ist ungültig oder wurde gelöscht. Bitte in HA ein neues erstellen und in den Optionen "
     "einfügen.",
     "The access token is invalid or was deleted. Please create a new one in HA and paste it into the options."},
    {"In Home Assistant ist die Integration „Claude Usage“ nicht eingerichtet, oder die Sensoren heißen anders.",
     "The “Claude Usage” integration is not set up in Home Assistant, or its sensors have different names."},
    {"Die Claude-Usage-Sensoren in HA sind gerade „nicht verfügbar“ (z. B. direkt nach einem Neustart). Neuer "
     "Versuch automatisch.",
     "The Claude Usage sensors in HA are “unavailable” right now (for example just after a restart). Zeigwerk tries "
     "again automatically.",
     "Die Claude-Usage-Sensoren in HA sind gerade „nicht verfügbar“ (zum Beispiel direkt nach einem Neustart). Neuer "
     "Versuch automatisch."},
    {"Der Server bremst zu häufige Abfragen. Zeigwerk wartet automatisch länger.",
     "The server is limiting frequent requests; Zeigwerk tries again later."},
    {"Dieser Token darf die Nutzung nicht abfragen. Probier die Anmeldung über Claude Code.",
     "This token is not allowed to read the usage. Try Claude Code's login instead."},
    {"Anthropic hat vermutlich die (inoffizielle) Schnittstelle geändert. Dann braucht Zeigwerk ein Update.",
     "Anthropic has probably changed the (unofficial) interface; if so, Zeigwerk needs an update."},
    {"Die Umgebungsvariable ANTHROPIC_BASE_URL zeigt auf eine unverschlüsselte http-Adresse. Zeigwerk sendet den "
     "Token nur über https:// oder an diesen Rechner (localhost, 127.0.0.1, ::1).",
     "The environment variable ANTHROPIC_BASE_URL points to an unencrypted http address. Zeigwerk sends the token "
     "only over https:// or to this computer (localhost, 127.0.0.1, ::1)."},
    {"Adresse in den Optionen prüfen (Standard: {1}). Neuer Versuch automatisch.",
     "Check the address in the options (default: {1}). Zeigwerk tries again automatically."},
    {"In den Optionen (⚙) ist noch kein eigener Token hinterlegt.",
     "No token of your own is stored in the options (⚙) yet."},
    {"Zeigwerk nutzt die Anmeldung von Claude Code. Öffne ein Terminal, starte „claude“ und melde dich mit deinem "
     "Claude-Konto an. Die Anzeige erscheint dann von selbst.\n\nAlternativ in den Optionen (⚙) einen eigenen Token "
     "eintragen.",
     "Zeigwerk uses Claude Code's login. Open a terminal, start “claude” and log in with your Claude account. The "
     "usage then appears on its own.\n\nAlternatively, enter a token of your own in the options (⚙)."},
    {"Der Server meldet einen Fehler. Neuer Versuch automatisch.",
     "The server reported an error. Zeigwerk tries again automatically."},
    {"Keine Verbindung zum Server. Neuer Versuch automatisch.",
     "No connection to the server. Zeigwerk tries again automatically."},

    // ============================================================ compact layout
    {"Session", "Session"},
    {"Woche", "Week"},
    {"Extra", "Extra"},
    {"Reset in {1}", "Reset in {1}"},
    {"noch nicht wieder genutzt", "not used since"},
    {"Lade …", "Loading…"},

    // ============================================================ options panel
    {"AKTUALISIERUNG", "REFRESH"},
    {"Abruf alle", "Refresh every"},
    {"1 Min", "1 min", "1 Minute", "1 minute"},
    {"2 Min", "2 min", "2 Minuten", "2 minutes"},
    {"5 Min", "5 min", "5 Minuten", "5 minutes"},
    {"10 Min", "10 min", "10 Minuten", "10 minutes"},
    {"15 Min", "15 min", "15 Minuten", "15 minutes"},
    {"ANZEIGE", "DISPLAY"},
    {"Icon zeigt", "Icon shows"},
    {"Beides", "Both"},
    {"Fenster", "Window"},
    {"Kompakt", "Compact"},
    {"Groß", "Large"},
    {"Design", "Theme"},
    {"Dunkel", "Dark"},
    {"Hell", "Light"},
    {"System", "System"},
    {"Sprache", "Language"},
    {"Deutsch", "Deutsch"},
    {"English", "English"},
    {"Fortschrittsbalken im Taskleisten-Knopf", "Progress bar on the taskbar button"},
    {"EINBLENDEN", "POP UP"},
    {"Bei neuer Nutzung automatisch einblenden", "Show the window when usage rises"},
    {"Danach minimieren", "Minimize after"},
    {"nie", "never"},
    {"Gilt für alle Geräte (App, Handy, Web) – erkannt beim nächsten Abruf.",
     "Covers all devices (app, phone, web) – picked up at the next refresh."},
    {"UPDATES", "UPDATES"},
    {"Automatisch prüfen (beim Start, dann täglich)", "Check automatically (at startup, then daily)"},
    {"Zum Download", "Go to download"},
    {"Jetzt prüfen", "Check now"},
    {"START", "START"},
    {"Mit Windows starten", "Start with Windows"},
    {"Beim Autostart minimiert (nur Icon)", "Start minimized (icon only)"},
    {"DATENQUELLE", "DATA SOURCE"},
    {"Quelle", "Source"},
    {"Home Assistant", "Home Assistant"},
    {"Claude Code", "Claude Code"},
    {"Token", "Token"},
    {"HOME ASSISTANT", "HOME ASSISTANT"},
    {"Token in HA: Profil → Sicherheit → Langlebige Zugangstoken → Erstellen.",
     "Token in HA: Profile → Security → Long-lived access tokens → Create.",
     "Token in HA: Profil, Sicherheit, Langlebige Zugangstoken, Erstellen.",
     "Token in HA: Profile, Security, Long-lived access tokens, Create."},
    {"EIGENER TOKEN", "YOUR OWN TOKEN"},
    {"Im Terminal „claude setup-token“ ausführen und hier einfügen (ungeprüft).",
     "Run “claude setup-token” in a terminal and paste the token here (not verified)."},
    {"HINWEISE", "NOTIFICATIONS"},
    {"DARSTELLUNG", "APPEARANCE"},
    {"Benachrichtigen bei 80 %, 95 % und Limit", "Notify at 80%, 95% and at the limit"},
    {"Eigener Token", "Your own token"},
    {"Home Assistant: Zugangstoken", "Home Assistant: access token"},
    {"Home Assistant: Adresse", "Home Assistant: address"},
    {"Einfügen", "Paste"},
    {"Standard", "Default"},
    {"Wählen …", "Browse…"},
    {"Claude Code: Standard", "Claude Code: default"},
    {"Claude Code: Ordner", "Claude Code: folder"},
    {"Leeren", "Clear"},
    {"kein Token hinterlegt", "no token stored"},
    {"Zu lang für ein Token", "Too long for a token"},
    {"Keine gültige Adresse", "Not a valid address"},
    {"Angepasst: {1}", "Adjusted to {1}"},
    {"Inoffizielles, privates Tool – keine Verbindung zu Anthropic. Liest die Nutzungswerte deines Claude-Kontos über "
     "die Anmeldung von Claude Code. Die Schnittstelle ist nicht offiziell dokumentiert und kann sich ändern.",
     "Unofficial private tool – not affiliated with Anthropic. Reads your Claude account's usage through Claude "
     "Code's login. The interface is not officially documented and may change."},
    {"v{1} · Zeigwerk für Windows", "v{1} · Zeigwerk for Windows", "Version {1} · Zeigwerk für Windows",
     "Version {1} · Zeigwerk for Windows"},
    {"Speichern", "Save"},
    {"Abbrechen", "Cancel"},

    // ============================================================ statistics window
    {"Ansicht", "View"},
    {"Verlauf", "History"},
    {"Wochentage", "Weekdays"},
    {"Tageszeit", "Time of day"},
    {"Zeitraum", "Period"},
    {"24 Std.", "24 h", "24 Stunden", "24 hours"},
    {"7 Tage", "7 days"},
    {"30 Tage", "30 days"},
    {"Verlauf nicht lesbar", "Unreadable history"},
    {"Home Assistant hat eine unerwartete Antwort geliefert.", "Home Assistant gave an unexpected answer."},
    {"Heute verbraucht", "Used today"},
    {"Session-%", "Session %"},
    {"Ø pro Tag", "Avg. per day", "Durchschnitt pro Tag", "Average per day"},
    {"an {1} {2}", "over {1} {2}"},
    {"Spitze Session", "Session peak"},
    {"Limit erreicht", "Limit reached"},
    {"{1}×", "{1}×"},
    {"Session auf 100 %", "Session at 100%"},
    {"Extra-Credits", "Extra credits"},
    {"von {1} · Monat", "of {1} · this month"},
    {"Ø Verbrauch pro Wochentag", "Average usage by weekday", "Durchschnittlicher Verbrauch pro Wochentag"},
    {"Ø Verbrauch pro Wochentag · am meisten: {1}", "Average usage by weekday · highest: {1}",
     "Durchschnittlicher Verbrauch pro Wochentag · am meisten: {1}"},
    {"Ø Verbrauch pro Stunde", "Average usage by hour", "Durchschnittlicher Verbrauch pro Stunde"},
    {"Ø Verbrauch pro Stunde · stärkste Stunde: {1}", "Average usage by hour · busiest hour: {1}",
     "Durchschnittlicher Verbrauch pro Stunde · stärkste Stunde: {1}"},
    {"{1}–{2} Uhr", "{1}–{2}", "{1} bis {2} Uhr", "{1} to {2}"},
    {"Ø {1} Session-%", "Avg. {1} Session %", "Durchschnitt {1} Session-%", "Average {1} Session %"},
    {"an {1} {2} beobachtet", "observed over {1} {2}"},
    {"Ø {1} Session-% pro Tag", "Avg. {1} Session % per day", "Durchschnitt {1} Session-% pro Tag",
     "Average {1} Session % per day"},
    {"Lade Verlauf aus Home Assistant …", "Loading history from Home Assistant…"},
    {"Noch zu wenig Daten", "Not enough data yet"},
    {"Home Assistant hat für diesen Zeitraum noch keine Werte gespeichert. Der Verlauf wächst jetzt rund um die Uhr.",
     "Home Assistant has no values stored for this period yet. From now on the history grows around the clock."},
    {"Die Statistik wächst mit jedem Abruf, solange Zeigwerk läuft. Tipp: In den Optionen „Mit Windows starten“ "
     "einschalten.",
     "The statistics grow with every refresh while Zeigwerk is running. Tip: turn on “Start with Windows” in the "
     "options."},
    {"Achse {1}", "Axis {1}"},
    {"Zeit {1}", "Time {1}"},
    {"höchster Wert {1}", "highest value {1}"},
    {"Quelle: Home Assistant (rund um die Uhr) · 100 % = ein volles 5-Std.-Kontingent",
     "Source: Home Assistant (around the clock) · 100% = one full 5-hour allowance",
     "Quelle: Home Assistant (rund um die Uhr) · 100 % = ein volles 5-Stunden-Kontingent"},
    {"100 % = ein volles 5-Std.-Kontingent · aufgezeichnet nur, solange Zeigwerk läuft",
     "100% = one full 5-hour allowance · recorded only while Zeigwerk is running",
     "100 % = ein volles 5-Stunden-Kontingent · aufgezeichnet nur, solange Zeigwerk läuft"},
    {"Seit {1} {2}", "Since {1} {2}"},

    // ============================================================ charts
    {"Auslastung im Verlauf", "Usage over time"},
    {"Prognose: {1}", "Forecast: {1}"},
};
