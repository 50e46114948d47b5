// The typed field's keys and drawing.
#include "typedfield.h"

#include <algorithm>

#include "wipe.h"

// Copy, cut and paste are handled apart; other keys are looked up in the table and go to
// editPress, and a key found in neither place does nothing. Only editPress receives extend.
void typedPress(lineEdit& e, typedKey k, bool extend, const std::function<void(const std::string&)>& setClip,
                const std::function<void()>& paste) {
    static constexpr struct {
        typedKey typed;
        editKey key;
    } edits[] = {{typedKey::left, editKey::left},
                 {typedKey::right, editKey::right},
                 {typedKey::home, editKey::home},
                 {typedKey::end, editKey::end},
                 {typedKey::backspace, editKey::backspace},
                 {typedKey::del, editKey::del},
                 {typedKey::selectAll, editKey::selectAll},
                 {typedKey::wordLeft, editKey::wordLeft},
                 {typedKey::wordRight, editKey::wordRight},
                 {typedKey::wordBackspace, editKey::wordBackspace},
                 {typedKey::wordDel, editKey::wordDel},
                 {typedKey::undo, editKey::undo}};
    if (k == typedKey::copy || k == typedKey::cut) {
        // What a field holds is no secret; a token typed in by mistake is
        // only copied when the user selects it and asks for it.
        std::string sel = k == typedKey::cut ? editCut(e) : editCopy(e);
        // With nothing selected setClip isn't called, so an empty copy doesn't replace what the
        // clipboard holds.
        if (!sel.empty()) setClip(sel);
        // Wiped only after setClip has had it, since setClip gets a reference to this same string.
        secureWipe(sel);
    } else if (k == typedKey::paste) {
        paste();
    } else {
        for (const auto& x : edits)
            if (x.typed == k) editPress(e, x.key, extend);
    }
}

fontKey typedFont() { return font(false, "Consolas", 8.5); }

namespace {

// Offsets are bytes into the whole text, of which the part from first on is drawn. Selection goes
// under the text and the caret on top.
void drawTyped(canvas& c, const area& b, std::string_view text, size_t first, size_t caret, size_t from, size_t to,
               bool caretOff) {
    // substr throws when its start lies past the end, hence the min.
    const std::string_view shown = text.substr(std::min(first, text.size()));
    const int x = b.x + typedPad, tw = typedTextW(b.w);
    // Units from where the view starts to byte i of the text, within the field.
    auto xOf = [&](size_t i) {
        // With first = 4, byte 6 measures two bytes and byte 2 gives 0, the left edge; the right
        // edge caps the rest.
        return std::min(tw, c.textWidth(shown.substr(0, i > first ? i - first : 0), typedFont()));
    };
    c.control(b.x, b.y, b.w, b.h, 8, colSurface);
    // A selection wholly outside the view has both ends on the same edge and draws nothing.
    if (from < to && xOf(to) > xOf(from))
        c.rect(x + xOf(from), b.y + typedCaretDy, xOf(to) - xOf(from), typedCaretH, colAccent);
    if (!shown.empty()) c.text(x, b.y, tw, b.h, shown, typedFont(), colText, dtLineClip);
    if (!caretOff) c.rect(x + xOf(caret), b.y + typedCaretDy, 1, typedCaretH, colText);
}

widthFn widthIn(const measureFn& m) {
    // Holds m by reference, so the result must not outlive m.
    return [&m](std::string_view s) { return m(s, typedFont()); };
}

}  // namespace

// Copies the offsets but takes the text from the element's value when drawing, so that value must
// be the text t had here.
drawFn typedDraw(const typing& t, bool caretOff) {
    return [first = t.first, caret = t.edit.caret, from = selFrom(t.edit), to = selTo(t.edit), caretOff](
               canvas& c, const elem& e) { drawTyped(c, e.box, e.value, first, caret, from, to, caretOff); };
}

void typedScroll(typing& t, int w, const measureFn& m) {
    t.first = editScroll(t.edit, t.first, typedTextW(w), widthIn(m));
}

void typedClick(typing& t, const area& box, int x, const measureFn& m) {
    editClick(t.edit, t.first, x - box.x - typedPad, widthIn(m));
}

// The same place as the caret in drawTyped, measured without a canvas.
area typedCaretAt(const area& box, const typing& t, const measureFn& m) {
    const std::string_view text = t.edit.text;
    const size_t first = std::min(t.first, text.size()), caret = std::min(t.edit.caret, text.size());
    const int dx = caret > first ? m(text.substr(first, caret - first), typedFont()) : 0;
    return {box.x + typedPad + std::min(typedTextW(box.w), dx), box.y + typedCaretDy, 1, typedCaretH};
}
