// Iterative JSON parsing and type-checked member access.
//
// Numbers are converted here, not by rapidjson: its fast conversion can be
// one unit off for numbers with more digits than a double holds (so a
// number and the same text in a string could differ), and its precise one
// passes zero to clz() for a zero with a large exponent. Reading the number
// as text and converting it with from_chars gives the nearest double, as
// parseDecimal does.
#include "jsonread.h"

#include <charconv>
#include <cstdint>

using rapidjson::SizeType;
using rapidjson::Value;

namespace {

constexpr unsigned parseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

// Whether a valid JSON number too far from 1 for a double is the small
// kind: its first significant digit stands below the units place.
bool belowOne(std::string_view s) {
    if (s.front() == '-') s.remove_prefix(1);
    size_t e = s.find_first_of("eE");
    std::string_view mant = s.substr(0, e);
    size_t dot = mant.find('.');
    int64_t lead = int64_t(mant.substr(0, dot).size()) - 1;  // JSON has no leading zeros
    if (mant.front() == '0') {
        size_t nz = dot == std::string_view::npos ? dot : mant.find_first_not_of('0', dot + 1);
        if (nz == std::string_view::npos) return true;  // zero
        lead = -int64_t(nz - dot);
    }
    if (e == std::string_view::npos) return lead < 0;
    std::string_view ex = s.substr(e + 1);
    bool minus = ex.front() == '-';
    if (ex.front() == '-' || ex.front() == '+') ex.remove_prefix(1);
    int64_t x = 0;
    auto [end, ec] = std::from_chars(ex.data(), ex.data() + ex.size(), x);
    if (ec != std::errc() || x > 1000000000) return minus;  // such an exponent alone decides
    return (minus ? -x : x) + lead < 0;
}

// A number's text as the nearest double; below the range of a double it is
// zero, beyond it nothing.
std::optional<double> numberOf(std::string_view s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && end == s.data() + s.size()) return v;
    if (ec == std::errc::result_out_of_range && belowOne(s)) return s.front() == '-' ? -0.0 : 0.0;
    return std::nullopt;
}

// Passes a reader's events on to a document, with numbers converted by
// numberOf. Only RawNumber ever sees a number under parseFlags.
struct exactNumbers : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, exactNumbers> {
    rapidjson::Document& d;
    explicit exactNumbers(rapidjson::Document& doc) : d(doc) {}
    bool Null() { return d.Null(); }
    bool Bool(bool b) { return d.Bool(b); }
    bool RawNumber(const char* s, SizeType n, bool) {
        std::optional<double> v = numberOf({s, n});
        return v && d.Double(*v);
    }
    bool String(const char* s, SizeType n, bool copy) { return d.String(s, n, copy); }
    bool StartObject() { return d.StartObject(); }
    bool Key(const char* s, SizeType n, bool copy) { return d.Key(s, n, copy); }
    bool EndObject(SizeType n) { return d.EndObject(n); }
    bool StartArray() { return d.StartArray(); }
    bool EndArray(SizeType n) { return d.EndArray(n); }
};

// Fills d from the stream; d is null and the result false unless the whole
// text is one JSON value.
template <unsigned flags, class Stream>
bool parseInto(rapidjson::Document& d, Stream& in) {
    bool ok = false;
    auto feed = [&](rapidjson::Document& doc) {
        exactNumbers h(doc);
        rapidjson::Reader r;
        ok = !r.Parse<flags | parseFlags>(in, h).IsError();
        return ok;
    };
    d.SetNull();
    d.Populate(feed);
    return ok;
}

}  // namespace

bool jsonParse(rapidjson::Document& d, std::string_view text) {
    rapidjson::MemoryStream ms(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(ms);
    return parseInto<0>(d, in);
}

bool jsonParseInsitu(rapidjson::Document& d, std::string& buf) {
    if (buf.capacity() < buf.size() + jsonInsituSlack) return false;
    rapidjson::InsituStringStream in(buf.data());
    return parseInto<rapidjson::kParseInsituFlag>(d, in);
}

const Value* jsonMember(const Value& obj, const char* name) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd() || it->value.IsNull()) return nullptr;
    return &it->value;
}

jsonField<std::string_view> jsonString(const Value& obj, const char* name) {
    jsonField<std::string_view> f;
    if (const Value* v = jsonMember(obj, name)) {
        if (v->IsString())
            f.v = std::string_view(v->GetString(), v->GetStringLength());
        else
            f.wrongType = true;
    }
    return f;
}

jsonField<double> jsonNumber(const Value& obj, const char* name) {
    jsonField<double> f;
    if (const Value* v = jsonMember(obj, name)) {
        if (v->IsNumber())
            f.v = v->GetDouble();
        else
            f.wrongType = true;
    }
    return f;
}
