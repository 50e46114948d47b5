// "Einfügen" with any clipboard text: the paste rule leaves no white space
// of any kind; a token field takes the text as pasted; the address field
// takes only an address (which then passes its own check and holds no white
// space) and otherwise keeps what it had and marks the refusal; what the
// blank test finds empty pastes as nothing.
#include <string>

#include "fuzzcheck.h"
#include "optionsedit.h"

namespace {

bool blankFree(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (blankAt(s, i)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view clip = fuzzText(data, size);
    const std::string pasted = pastedText(clip);
    FUZZ_CHECK(pasted.size() <= clip.size());
    // Not the other way round: taking blanks out can join the bytes around
    // them into another, which the paste then takes out too.
    if (isBlank(clip)) FUZZ_CHECK(pasted.empty());
    const std::string_view trimmed = trimBlank(clip);
    FUZZ_CHECK(trimmed.empty() || (!blankAt(trimmed, 0) && clip.find(trimmed) != std::string_view::npos));

    options o;
    o.haURL = "http://alt:8123";
    workCopy w = workFrom(o, false, "alt", "alt");
    pasteField(w, "tok", clip);
    FUZZ_CHECK(w.tokenEdit == (pasted.empty() ? "alt" : pasted));
    FUZZ_CHECK(blankFree(w.tokenEdit) || pasted.empty());

    pasteField(w, "haurl", clip);
    if (w.haURLRefused) {
        FUZZ_CHECK(w.haURLEdit == "http://alt:8123");
    } else if (!pasted.empty()) {
        FUZZ_CHECK(haAddressOK(w.haURLEdit) && blankFree(w.haURLEdit));
        FUZZ_CHECK(w.haURLEdit.size() <= pasted.size() + 7);
    }
    return 0;
}
