// "Einfügen" with any clipboard text: the paste rule goes through the text
// once and leaves no white space of any kind; where the text is cut in two
// does not change what is left (no blank's end is another's start); a token
// field takes the text as pasted; the address field takes only an address
// (which then passes its own check and holds no white space) and otherwise
// keeps what it had and marks the refusal; a text longer than a field takes
// is refused by every field; what the blank test finds empty pastes as
// nothing.
#include <string>

#include "fuzzcheck.h"
#include "optionsedit.h"

namespace {

bool blankFree(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (blankAt(s, i)) return false;
    return true;
}

// What is left is the text with some bytes taken out, in order.
bool inOrderWithin(std::string_view part, std::string_view whole) {
    size_t at = 0;
    for (char c : part) {
        at = whole.find(c, at);
        if (at == std::string_view::npos) return false;
        ++at;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view clip = fuzzText(data, size);
    size_t steps = 0;
    const std::string pasted = pastedText(clip, &steps);
    FUZZ_CHECK(steps == clip.size());
    FUZZ_CHECK(blankFree(pasted) && inOrderWithin(pasted, clip));
    FUZZ_CHECK(pastedText(pasted) == pasted);
    if (!clip.empty()) {
        const size_t cut = uint8_t(clip[0]) % (clip.size() + 1);
        FUZZ_CHECK(pastedText(pastedText(clip.substr(0, cut)) + pastedText(clip.substr(cut))) == pasted);
    }
    // Not the other way round: taking blanks out can join the bytes around
    // them into another, which the paste then takes out too.
    if (isBlank(clip)) FUZZ_CHECK(pasted.empty());
    const std::string_view trimmed = trimBlank(clip);
    FUZZ_CHECK(trimmed.empty() || (!blankAt(trimmed, 0) && clip.find(trimmed) != std::string_view::npos));

    options o;
    o.haURL = "http://alt:8123";
    workCopy w = workFrom(o, false, "alt", "alt");
    const bool overlong = clip.size() > pasteMax;
    pasteField(w, "tok", clip);
    FUZZ_CHECK(w.tokenEdit == (pasted.empty() || overlong ? "alt" : pasted));
    FUZZ_CHECK(bool(refusedNote(w, "tok")) == overlong);
    FUZZ_CHECK(blankFree(w.tokenEdit) || pasted.empty());

    pasteField(w, "haurl", clip);
    if (w.haURLRefused) {
        FUZZ_CHECK(w.haURLEdit == "http://alt:8123" && refusedNote(w, "haurl"));
    } else if (!pasted.empty()) {
        FUZZ_CHECK(!overlong && haAddressOK(w.haURLEdit) && blankFree(w.haURLEdit));
        FUZZ_CHECK(w.haURLEdit.size() <= pasted.size() + 7);
    }
    return 0;
}
