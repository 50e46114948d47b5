// Reading JSON that comes from outside (API answers, Home Assistant, Claude
// Code's credentials file). Any of it may be malformed, huge or deeply
// nested: parsing is iterative, so nesting cannot overflow the stack, and
// members are read with their type checked, never assumed.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

// Parses the whole text as one JSON value. Numbers read as the nearest
// double; one beyond the range of a double makes the text unreadable, one
// below it reads as zero.
bool jsonParse(rapidjson::Document& d, std::string_view text);
// The same in place: the document's strings point into buf, so wiping buf
// afterwards leaves no copy of a secret in the document's memory. rapidjson's
// SSE2 scanner reads NUL-terminated text in aligned 16-byte blocks, so buf
// must have jsonInsituSlack bytes of spare capacity; without them this
// refuses (false) rather than read past the allocation.
inline constexpr size_t jsonInsituSlack = 16;
bool jsonParseInsitu(rapidjson::Document& d, std::string& buf);

// One member as read: absent (missing, or JSON null), present with the wanted
// type, or of another type. A non-object counts as having no members.
template <class T>
struct jsonField {
    std::optional<T> v;
    bool wrongType = false;
};
const rapidjson::Value* jsonMember(const rapidjson::Value& obj, const char* name);  // nullptr: absent or null
jsonField<std::string_view> jsonString(const rapidjson::Value& obj, const char* name);
jsonField<double> jsonNumber(const rapidjson::Value& obj, const char* name);
