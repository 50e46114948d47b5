// The fixed error kinds every fetch failure travels as, and their short
// texts in the current language. Kinds compare by identity; only errNet also occurs wrapped
// with an HTTP status. errInsecure: the API address would carry the token
// unencrypted over a network, so nothing was sent.
#pragma once
#include <string>

struct errKind {
    const char* msg;
};

extern const errKind errNoToken, errExpired, errAuth, errRate, errNet, errFormat, errForbidden, errHANoToken,
    errHAAuth, errHANet, errHANoSensor, errHANoValue, errInsecure;

// An error value: no kind means "no error". A wrapped errNet carries status != 0.
struct error {
    const errKind* kind = nullptr;
    int status = 0;

    error() = default;
    error(const errKind& k) : kind(&k) {}  // NOLINT: kinds convert implicitly, as the program compares them
    explicit operator bool() const { return kind != nullptr; }
    std::string message() const;
};

// Identity: the kind itself, not a wrapped one.
inline bool operator==(const error& e, const errKind& k) { return e.kind == &k && e.status == 0; }
inline bool operator!=(const error& e, const errKind& k) { return !(e == k); }
inline bool operator==(const error& a, const error& b) { return a.kind == b.kind && a.status == b.status; }
inline bool operator!=(const error& a, const error& b) { return !(a == b); }

// The wrapping test: the kind itself or an error that wraps it.
inline bool errIs(const error& e, const errKind& k) { return e.kind == &k; }

error statusErr(int status);        // 401, 403, 429 → the kinds; others → wrapped errNet
std::string haErrText(const error& e);
std::string errText(const error& e);
