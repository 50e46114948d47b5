// Iterative JSON parsing and type-checked member access.
#include "jsonread.h"

using rapidjson::Value;

namespace {
// Full precision: a number reads as the nearest double, as the same text in
// a string does (parseDecimal); the fast default can be one unit off.
constexpr unsigned parseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;
}

bool jsonParse(rapidjson::Document& d, std::string_view text) {
    d.Parse<parseFlags>(text.data(), text.size());
    return !d.HasParseError();
}

bool jsonParseInsitu(rapidjson::Document& d, std::string& buf) {
    if (buf.capacity() < buf.size() + jsonInsituSlack) return false;
    d.ParseInsitu<parseFlags>(buf.data());
    return !d.HasParseError();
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
