// Reading JSON that comes from outside (API answers, Home Assistant, Claude
// Code's credentials file). Any of it may be malformed, huge or deeply
// nested: parsing is iterative, so nesting cannot overflow the stack, and
// members are read with their type checked, never assumed. This is the one
// unit that knows the JSON library; the others see jsonValue and the
// functions below.
//
// Two ways to read:
//   - a document (jsonParse + member access) for small answers;
//   - a stream of events (jsonStream) for large ones, where only what the
//     reader keeps costs memory, and for text with secrets (jsonStreamSecret).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// ============================================================ documents

using jsonValue = nlohmann::json;

// Parses the whole text as one JSON value; false (and d null) when it is not
// exactly one. A number beyond the range of a double makes the text unreadable.
bool jsonParse(jsonValue& d, std::string_view text);

// One member as read: absent (missing, or JSON null), present with the wanted
// type, or of another type. A non-object counts as having no members. Of
// duplicate names the last counts.
template <class T>
struct jsonField {
    std::optional<T> v;
    bool wrongType = false;
};
const jsonValue* jsonMember(const jsonValue& obj, const char* name);  // nullptr: absent or null
jsonField<std::string_view> jsonString(const jsonValue& obj, const char* name);
jsonField<double> jsonNumber(const jsonValue& obj, const char* name);
jsonField<bool> jsonBool(const jsonValue& obj, const char* name);
// A value itself read as text (absent when null).
jsonField<std::string_view> jsonString(const jsonValue& v);

bool jsonIsObject(const jsonValue& v);
// The members in ascending byte order of their names; none for a non-object.
std::vector<std::pair<std::string_view, const jsonValue*>> jsonMembers(const jsonValue& obj);
// The elements in order; none for a non-array.
std::vector<const jsonValue*> jsonElements(const jsonValue& arr);

// ============================================================ streams

enum class jsonEv : uint8_t { null, boolean, number, string, key, beginObject, endObject, beginArray, endArray };

// One event of a streaming read. text (of a key or a string) lives only until
// the handler returns.
struct jsonItem {
    jsonEv ev;
    std::string_view text;
    double num = 0;    // number
    bool yes = false;  // boolean
};

// A handler returns false to stop the read, which then fails.
using jsonHandlerFn = bool (*)(void* self, const jsonItem& item);

// Reads the whole text as one JSON value, handing each event to fn in text
// order; false when the text is not exactly one JSON value or fn stopped it.
// Strings are checked and decoded here, not by the library, and come as
// views into the text where they need no decoding: their bytes never pass
// through the library's buffers.
bool jsonStream(std::string_view text, jsonHandlerFn fn, void* self);

// The same for text holding secrets: strings that need decoding (escapes,
// non-ASCII) are decoded into scratch, reserved once for the whole text,
// which the caller wipes. A number beyond the range of a double reads as
// null here, so that one odd member leaves the rest of a file readable.
bool jsonStreamSecret(std::string_view text, std::string& scratch, jsonHandlerFn fn, void* self);

// A handler record h with bool operator()(const jsonItem&).
template <class H>
bool jsonStream(std::string_view text, H& h) {
    return jsonStream(text, [](void* p, const jsonItem& it) { return (*static_cast<H*>(p))(it); }, &h);
}
template <class H>
bool jsonStreamSecret(std::string_view text, std::string& scratch, H& h) {
    return jsonStreamSecret(text, scratch, [](void* p, const jsonItem& it) { return (*static_cast<H*>(p))(it); }, &h);
}

// ============================================================ writing

// s as a JSON string literal: quotes, backslashes and control characters
// escaped, other bytes as they are.
std::string jsonQuote(std::string_view s);
