// Error kinds and their short texts.
#include "errors.h"

#include "lang.h"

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

namespace {

struct kindText {
    const errKind* kind;
    txt<0> text;
};

// Home Assistant's kinds never travel wrapped.
constexpr kindText haTexts[] = {
    {&errHANoToken, "Kein HA-Zugangstoken"},
    {&errHAAuth, "HA lehnt den Token ab"},
    {&errHANet, "Home Assistant nicht erreichbar"},
    {&errHANoSensor, "Claude-Sensoren nicht gefunden"},
    {&errHANoValue, "Sensor liefert noch keinen Wert"},
};

// errNet, the one kind that travels wrapped, is read apart.
constexpr kindText texts[] = {
    {&errNoToken, "Kein Claude-Code-Login gefunden"},
    {&errExpired, "Anmeldung abgelaufen – Claude Code einmal starten"},
    {&errAuth, "Anmeldung abgelaufen – Claude Code einmal starten"},
    {&errRate, "Zu viele Abrufe – nächster Versuch später"},
    {&errForbidden, "Token hat keine Berechtigung"},
    {&errFormat, "Antwort nicht lesbar (Format geändert?)"},
    {&errInsecure, "Unsichere API-Adresse (nur https://)"},
};

}  // namespace

std::string haErrText(const error& e) {
    for (const auto& row : haTexts)
        if (e == *row.kind) return std::string(tr(row.text));
    return "";
}

std::string errText(const error& e) {
    if (std::string ha = haErrText(e); !ha.empty()) return ha;
    for (const auto& row : texts)
        if (errIs(e, *row.kind)) return std::string(tr(row.text));
    if (errIs(e, errNet)) {
        std::string m = e.message();
        size_t at = m.find("HTTP");
        return at == std::string::npos ? std::string(tr("Keine Verbindung")) : tr("Server-Fehler ({1})", m.substr(at));
    }
    return std::string(tr("Fehler"));
}
