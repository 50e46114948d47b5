// Error kinds and their short German texts.
#include "errors.h"

// Turns an HTTP status into an error kind and a kind into display text. errText asks haErrText
// first, then tests the remaining kinds, and takes the status of a wrapped errNet out of
// message(). The address of each object here is its identity, so a second copy with the same msg
// would compare unequal.
const errKind errNoToken{"notoken"}, errExpired{"expired"}, errAuth{"auth"}, errRate{"rate"}, errNet{"net"},
    errFormat{"format"}, errForbidden{"forbidden"}, errHANoToken{"ha-notoken"}, errHAAuth{"ha-auth"},
    errHANet{"ha-net"}, errHANoSensor{"ha-nosensor"}, errHANoValue{"ha-novalue"}, errInsecure{"insecure"};

std::string error::message() const {
    if (!kind) return "";
    std::string m = kind->msg;
    if (status != 0) m += ": HTTP " + std::to_string(status);
    return m;
}

// Any other status, even 200, becomes errNet: 500 gives {errNet, 500}, which errIs matches but ==
// errNet does not.
error statusErr(int status) {
    switch (status) {
    case 401: return errAuth;
    case 403: return errForbidden;
    case 429: return errRate;
    default: {
        error e = errNet;
        e.status = status;
        return e;
    }
    }
}

// Empty means "not a Home Assistant kind"; errText relies on that to go on to its own texts.
std::string haErrText(const error& e) {
    static const struct {
        const errKind* kind;
        const char* text;
    } table[] = {
        {&errHANoToken, "Kein HA-Zugangstoken"},
        {&errHAAuth, "HA lehnt den Token ab"},
        {&errHANet, "Home Assistant nicht erreichbar"},
        {&errHANoSensor, "Claude-Sensoren nicht gefunden"},
        {&errHANoValue, "Sensor liefert noch keinen Wert"},
    };
    for (const auto& row : table)
        if (e == *row.kind) return row.text;
    return "";
}

std::string errText(const error& e) {
    if (std::string ha = haErrText(e); !ha.empty()) return ha;
    if (errIs(e, errNoToken)) return "Kein Claude-Code-Login gefunden";
    if (errIs(e, errExpired) || errIs(e, errAuth)) return "Anmeldung abgelaufen \u2013 Claude Code einmal starten";
    if (errIs(e, errRate)) return "Zu viele Abrufe \u2013 n\u00e4chster Versuch sp\u00e4ter";
    if (errIs(e, errForbidden)) return "Token hat keine Berechtigung";
    if (errIs(e, errFormat)) return "Antwort nicht lesbar (Format ge\u00e4ndert?)";
    if (errIs(e, errInsecure)) return "Unsichere API-Adresse (nur https://)";
    // message() gives "net: HTTP 503" for a wrapped status, shown as "Server-Fehler (HTTP 503)";
    // plain "net" contains no "HTTP" and means no connection.
    if (errIs(e, errNet)) {
        std::string m = e.message();
        size_t at = m.find("HTTP");
        return at == std::string::npos ? "Keine Verbindung" : "Server-Fehler (" + m.substr(at) + ")";
    }
    return "Fehler";
}
