// JSON through nlohmann-json: documents, event streams and string quoting.
#include "jsonread.h"

#include <algorithm>
#include <iterator>

#include "utf8.h"

namespace {

using nlohmann::json;

// ============================================================ streams

bool numberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool overflows(std::string_view num);

// Walks the text ahead of the library's lexer and decides what it is shown.
// Every string is shown as "": from an opening quote the walk jumps straight
// to the closing one, and the content is decoded here (decodeString) rather
// than by the library. That keeps strings out of the library's buffers, which
// it frees without wiping, and spares it the per-byte work on the bulk of
// an answer. With nullForHuge, a number the library would refuse as beyond a
// double is shown as "null" padded with blanks.
struct textScan {
    static constexpr size_t none = size_t(-1);

    std::string_view text;
    bool nullForHuge;
    size_t closeAt = none;  // the closing quote the walk jumped to
    std::string_view last;  // raw content of the last string
    bool lastPlain = true;  // ...printable ASCII without escapes: usable as it stands
    size_t numStart = 0, numEnd = 0;
    bool numNull = false;

    textScan(std::string_view t, bool huge) : text(t), nullForHuge(huge) { arrive(0); }

    char shown(size_t i) const {
        if (numNull && i >= numStart && i < numEnd) return i - numStart < 4 ? "null"[i - numStart] : ' ';
        return text[i];
    }
    // The position read after i.
    size_t after(size_t i) {
        if (i == closeAt) {
            closeAt = none;
        } else if (text[i] == '"') {
            return closeAt = skipString(i + 1);
        }
        arrive(i + 1);
        return i + 1;
    }
    // From the first content byte to the closing quote (or the end of the
    // text, where the library then finds the string unterminated).
    size_t skipString(size_t from) {
        size_t j = from;
        lastPlain = true;
        while (j < text.size() && text[j] != '"') {
            unsigned char c = (unsigned char)text[j];
            if (c == '\\' || c < 0x20 || c >= 0x80) lastPlain = false;
            j += c == '\\' ? 2 : 1;
        }
        j = std::min(j, text.size());
        last = text.substr(from, j - from);
        return j;
    }
    void arrive(size_t i) {
        if (!nullForHuge || i >= text.size() || i < numEnd || !(text[i] == '-' || (text[i] >= '0' && text[i] <= '9')))
            return;
        numStart = numEnd = i;
        while (numEnd < text.size() && numberChar(text[numEnd])) ++numEnd;
        numNull = overflows(text.substr(numStart, numEnd - numStart));
    }
};

// The library reads the text through this iterator.
struct scanIter {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    textScan* scan;
    size_t i;

    char operator*() const { return scan->shown(i); }
    scanIter& operator++() {
        i = scan->after(i);
        return *this;
    }
    bool operator==(const scanIter& o) const { return i == o.i; }
    bool operator!=(const scanIter& o) const { return i != o.i; }
};

bool decodeString(std::string_view s, std::string& out);

// Hands the library's SAX events on as jsonItems, strings from the scan. The
// library's parser is iterative (a bit per level), so depth costs no stack.
struct forwarder final : nlohmann::json_sax<json> {
    jsonHandlerFn fn;
    void* self;
    const textScan& scan;
    std::string& scratch;

    forwarder(jsonHandlerFn f, void* s, const textScan& sc, std::string& sr) : fn(f), self(s), scan(sc), scratch(sr) {}

    bool send(jsonEv ev, std::string_view text = {}, double num = 0, bool yes = false) {
        return fn(self, jsonItem{ev, text, num, yes});
    }
    bool text(jsonEv ev) {
        if (scan.lastPlain) return send(ev, scan.last);
        return decodeString(scan.last, scratch) && send(ev, scratch);
    }

    bool null() override { return send(jsonEv::null); }
    bool boolean(bool v) override { return send(jsonEv::boolean, {}, 0, v); }
    bool number_integer(number_integer_t v) override { return send(jsonEv::number, {}, double(v)); }
    bool number_unsigned(number_unsigned_t v) override { return send(jsonEv::number, {}, double(v)); }
    bool number_float(number_float_t v, const string_t&) override { return send(jsonEv::number, {}, v); }
    bool string(string_t&) override { return text(jsonEv::string); }
    bool binary(binary_t&) override { return false; }  // not produced from JSON text
    bool start_object(std::size_t) override { return send(jsonEv::beginObject); }
    bool key(string_t&) override { return text(jsonEv::key); }
    bool end_object() override { return send(jsonEv::endObject); }
    bool start_array(std::size_t) override { return send(jsonEv::beginArray); }
    bool end_array() override { return send(jsonEv::endArray); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

// The library's lexer takes a NUL byte for the end of the text, so a value
// followed by a NUL and anything at all would pass. JSON has no place for a
// raw NUL (not in white space, not inside a string), so any text holding one
// is refused before the library sees it.
bool hasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

bool streamScan(std::string_view text, bool nullForHuge, std::string& scratch, jsonHandlerFn fn, void* self) {
    if (hasNul(text)) return false;
    try {
        textScan scan(text, nullForHuge);
        forwarder f(fn, self, scan, scratch);
        return json::sax_parse(scanIter{&scan, 0}, scanIter{&scan, text.size()}, &f);
    } catch (...) {  // only running out of memory is left to throw
        return false;
    }
}

// True when the library reads all of num as one number and refuses it as
// beyond a double.
bool overflows(std::string_view num) {
    struct probe final : nlohmann::json_sax<json> {
        size_t size;
        bool over = false;
        explicit probe(size_t n) : size(n) {}
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& e) override {
            over = e.id == 406 && at == size;  // "number overflow", at the end of num
            return false;
        }
    } p(num.size());
    json::sax_parse(num, &p);
    return p.over;
}

// ============================================================ strings

// UTF-8 lead bytes beyond ASCII: how many continuation bytes follow, and the
// range of the first of them (which rules out overlong forms, surrogates and
// code points beyond U+10FFFF).
struct utf8Lead {
    unsigned char lo, hi;
    int more;
    unsigned char lo1, hi1;
};
const utf8Lead utf8Leads[] = {
    {0xC2, 0xDF, 1, 0x80, 0xBF}, {0xE0, 0xE0, 2, 0xA0, 0xBF}, {0xE1, 0xEC, 2, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x80, 0x9F}, {0xEE, 0xEF, 2, 0x80, 0xBF}, {0xF0, 0xF0, 3, 0x90, 0xBF},
    {0xF1, 0xF3, 3, 0x80, 0xBF}, {0xF4, 0xF4, 3, 0x80, 0x8F},
};

// Length of the valid UTF-8 sequence at s[i], 0 if there is none.
size_t utf8Length(std::string_view s, size_t i) {
    unsigned char c = (unsigned char)s[i];
    for (const utf8Lead& l : utf8Leads) {
        if (c < l.lo || c > l.hi) continue;
        if (i + size_t(l.more) >= s.size()) return 0;
        for (int k = 1; k <= l.more; ++k) {
            unsigned char d = (unsigned char)s[i + size_t(k)];
            bool ok = k == 1 ? d >= l.lo1 && d <= l.hi1 : d >= 0x80 && d <= 0xBF;
            if (!ok) return 0;
        }
        return size_t(l.more) + 1;
    }
    return 0;
}

// Four hex digits at s[i]; -1 if they are not.
long hex4(std::string_view s, size_t i) {
    if (i + 4 > s.size()) return -1;
    long v = 0;
    for (size_t k = i; k < i + 4; ++k) {
        char c = s[k];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// "\u" escape at s[i] (the backslash): the code point, a surrogate pair
// taken together; -1 for a malformed or unpaired one. i moves past it.
long unicodeEscape(std::string_view s, size_t& i) {
    long cp = hex4(s, i + 2);
    i += 6;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return -1;
    if (cp < 0xD800 || cp > 0xDBFF) return cp;
    if (i + 1 >= s.size() || s[i] != '\\' || s[i + 1] != 'u') return -1;
    long lo = hex4(s, i + 2);
    if (lo < 0xDC00 || lo > 0xDFFF) return -1;
    i += 6;
    return 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
}

// The escapes other than "\u" and what they stand for.
constexpr std::string_view escFrom = "\"\\/bfnrt", escTo = "\"\\/\b\f\n\r\t";

// Decodes the content of a JSON string (between its quotes) into out, with
// the checks the library would have made. out never grows beyond the raw
// length, so a buffer reserved for the whole text is never reallocated.
bool decodeString(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        if (c < 0x20) return false;
        if (c == '\\') {
            if (i + 1 >= s.size()) return false;
            if (s[i + 1] == 'u') {
                long cp = unicodeEscape(s, i);
                if (cp < 0) return false;
                putUtf8(out, uint32_t(cp));
                continue;
            }
            size_t k = escFrom.find(s[i + 1]);
            if (k == std::string_view::npos) return false;
            out += escTo[k];
            i += 2;
        } else if (c < 0x80) {
            out += char(c);
            ++i;
        } else {
            size_t n = utf8Length(s, i);
            if (n == 0) return false;
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return true;
}

}  // namespace

// ============================================================ documents

bool jsonParse(jsonValue& d, std::string_view text) {
    d = nullptr;
    if (hasNul(text)) return false;
    try {
        d = jsonValue::parse(text, nullptr, false);
        if (!d.is_discarded()) return true;
    } catch (...) {  // only running out of memory is left to throw
    }
    d = nullptr;
    return false;
}

const jsonValue* jsonMember(const jsonValue& obj, const char* name) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

jsonField<std::string_view> jsonString(const jsonValue& v) {
    jsonField<std::string_view> f;
    if (v.is_string())
        f.v = v.get_ref<const std::string&>();
    else
        f.wrongType = !v.is_null();
    return f;
}

jsonField<std::string_view> jsonString(const jsonValue& obj, const char* name) {
    const jsonValue* v = jsonMember(obj, name);
    return v ? jsonString(*v) : jsonField<std::string_view>{};
}

jsonField<double> jsonNumber(const jsonValue& obj, const char* name) {
    jsonField<double> f;
    if (const jsonValue* v = jsonMember(obj, name)) {
        if (v->is_number())
            f.v = v->get<double>();
        else
            f.wrongType = true;
    }
    return f;
}

jsonField<bool> jsonBool(const jsonValue& obj, const char* name) {
    jsonField<bool> f;
    if (const jsonValue* v = jsonMember(obj, name)) {
        if (v->is_boolean())
            f.v = v->get<bool>();
        else
            f.wrongType = true;
    }
    return f;
}

bool jsonIsObject(const jsonValue& v) { return v.is_object(); }

std::vector<std::pair<std::string_view, const jsonValue*>> jsonMembers(const jsonValue& obj) {
    std::vector<std::pair<std::string_view, const jsonValue*>> out;
    if (!obj.is_object()) return out;
    out.reserve(obj.size());
    // The library keeps an object's members in a map ordered by name.
    for (auto it = obj.begin(); it != obj.end(); ++it) out.emplace_back(it.key(), &it.value());
    return out;
}

std::vector<const jsonValue*> jsonElements(const jsonValue& arr) {
    std::vector<const jsonValue*> out;
    if (!arr.is_array()) return out;
    out.reserve(arr.size());
    for (const jsonValue& v : arr) out.push_back(&v);
    return out;
}

// ============================================================ streams

bool jsonStream(std::string_view text, jsonHandlerFn fn, void* self) {
    std::string scratch;
    return streamScan(text, false, scratch, fn, self);
}

bool jsonStreamSecret(std::string_view text, std::string& scratch, jsonHandlerFn fn, void* self) {
    scratch.clear();
    scratch.reserve(text.size());  // decoded strings are never longer: no reallocation leaves a copy
    return streamScan(text, true, scratch, fn, self);
}

// ============================================================ writing

std::string jsonQuote(std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : s) {
        size_t k = c == '/' ? std::string_view::npos : escTo.find(char(c));
        if (k != std::string_view::npos) {
            out += '\\';
            out += escFrom[k];
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}
