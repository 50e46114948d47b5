// Wiping secrets from memory: a token's plain text is overwritten before its
// buffer is given back, so it does not linger in freed memory.
#pragma once
#include <string>

// Overwrites the whole buffer (capacity included) and empties it.
template <class C>
void secureWipe(std::basic_string<C>& s) {
    s.resize(s.capacity());
    volatile C* p = s.data();
    for (size_t i = 0; i < s.size(); ++i) p[i] = C(0);
    s.clear();
}

// Wipes s however the scope is left.
template <class C>
struct wipeOnExit {
    std::basic_string<C>& s;
    ~wipeOnExit() { secureWipe(s); }
};
