// The JSON reading seam: documents and member access, event streams (whose
// strings are decoded outside the library and must come out exactly as the
// library decodes them), the secret variant, nesting depth, and quoting.
#include <gtest/gtest.h>

#include "jsonread.h"

namespace {

// Events of a stream as text, one per event, for comparing two reads.
struct recorder {
    std::vector<std::string> seen;
    bool operator()(const jsonItem& it) {
        std::string line = std::to_string(int(it.ev));
        if (it.ev == jsonEv::string || it.ev == jsonEv::key) line += ":" + std::string(it.text);
        if (it.ev == jsonEv::number) line += ":" + std::to_string(it.num);
        if (it.ev == jsonEv::boolean) line += it.yes ? ":true" : ":false";
        seen.push_back(line);
        return true;
    }
};

std::string bytes(const char* s, size_t n) { return std::string(s, n); }

}  // namespace

// ---------------------------------------------------------------- documents

TEST(JsonDocument, MemberAccess) {
    jsonValue d;
    ASSERT_TRUE(jsonParse(d, R"({"s":"x","n":2.5,"i":7,"b":true,"z":null,"o":{"s":"in"},"a":[1,"two"],"s":"last"})"));
    EXPECT_EQ(jsonString(d, "s").v, "last");  // of duplicate names the last counts
    EXPECT_EQ(jsonNumber(d, "n").v, 2.5);
    EXPECT_EQ(jsonNumber(d, "i").v, 7);
    EXPECT_EQ(jsonBool(d, "b").v, true);
    for (const char* absent : {"z", "missing"}) {
        EXPECT_FALSE(jsonString(d, absent).v || jsonString(d, absent).wrongType) << absent;
        EXPECT_FALSE(jsonBool(d, absent).v || jsonBool(d, absent).wrongType) << absent;
        EXPECT_EQ(jsonMember(d, absent), nullptr) << absent;
    }
    EXPECT_TRUE(jsonString(d, "n").wrongType);
    EXPECT_TRUE(jsonNumber(d, "s").wrongType);
    EXPECT_TRUE(jsonBool(d, "i").wrongType);
    EXPECT_TRUE(jsonNumber(d, "b").wrongType);
    ASSERT_NE(jsonMember(d, "o"), nullptr);
    EXPECT_EQ(jsonString(*jsonMember(d, "o"), "s").v, "in");
    EXPECT_FALSE(jsonString(*jsonMember(d, "a"), "s").v);  // a non-object has no members

    std::vector<const jsonValue*> a = jsonElements(*jsonMember(d, "a"));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_TRUE(jsonString(*a[0]).wrongType);
    EXPECT_EQ(jsonString(*a[1]).v, "two");
    EXPECT_TRUE(jsonElements(d).empty());

    std::string names;
    for (const auto& [name, v] : jsonMembers(d)) names += std::string(name) + " ";
    EXPECT_EQ(names, "a b i n o s z ");
    EXPECT_TRUE(jsonMembers(*jsonMember(d, "a")).empty());
}

// Texts with a NUL byte where JSON allows none: after the value, before it,
// in place of white space.
using namespace std::string_view_literals;
constexpr std::string_view nulTexts[] = {"123\0"sv, "[1]\0junk"sv, "{\"a\":1}\0\0"sv, "\0{\"a\":1}"sv,
                                         "[1,\0 2]"sv, "{\"a\":1} \0 x"sv};

TEST(JsonDocument, RefusedTextLeavesNull) {
    jsonValue d;
    ASSERT_TRUE(jsonParse(d, R"({"a":1})"));
    for (const char* bad : {"", "{", "[1,]", "01", "1e400", "NaN", "{\"a\":1} x", "'a'", "/* */ 1"}) {
        EXPECT_FALSE(jsonParse(d, bad)) << bad;
        EXPECT_FALSE(jsonMember(d, "a")) << bad;
    }
    // The library's lexer stops at a NUL byte; whatever follows it must not
    // be ignored, and a NUL is no white space either.
    for (std::string_view bad : nulTexts) {
        ASSERT_TRUE(jsonParse(d, R"({"a":1})"));
        EXPECT_FALSE(jsonParse(d, bad)) << bad.size();
        EXPECT_FALSE(jsonMember(d, "a")) << bad.size();
    }
}

// A valid document nested far deeper than a stack would allow recursion for
// (hundreds of bytes a level), built and freed, and the same streamed.
TEST(JsonDocument, DeepNestingIsBuiltAndFreedWithoutRecursion) {
    const size_t depth = 200000;
    const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    {
        jsonValue d;
        EXPECT_TRUE(jsonParse(d, arrays));
    }
    std::string objects;
    for (size_t i = 0; i < depth / 10; ++i) objects += R"({"a":)";
    objects += "1" + std::string(depth / 10, '}');
    {
        jsonValue d;
        EXPECT_TRUE(jsonParse(d, objects));
    }
    size_t events = 0;
    auto count = [&](const jsonItem&) { return ++events > 0; };
    EXPECT_TRUE(jsonStream(arrays, count));
    EXPECT_EQ(events, 2 * depth);
}

// ---------------------------------------------------------------- streams

// The stream decodes strings itself; it must accept and refuse exactly what
// the library does and give the same text, as a value and as a name.
TEST(JsonStream, StringsDecodeAsTheLibraryDecodesThem) {
    const std::string contents[] = {
        "",
        "plain text",
        R"(a\"b\\c\/d\b\f\n\r\t)",
        R"(\u0041\u00e4\u20AC\ud83d\ude00)",
        R"(\u0000x)",
        "\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80",  // ä € 😀 as UTF-8
        R"(ends in a backslash\\)",
        R"(\\\")",
        // refused
        R"(\x)",
        R"(\u12)",
        R"(\u12G4)",
        R"(\ud800)",
        R"(\udc00)",
        R"(\ud800\u0041)",
        R"(\ud800x)",
        "tab\there",
        bytes("nul\0", 4),
        "\x01",
        "\xc0\x80",          // overlong
        "\xed\xa0\x80",      // a surrogate in UTF-8
        "\xf4\x90\x80\x80",  // beyond U+10FFFF
        "\xe2\x82",          // cut short
        "\x80",
        "\xff",
        "\xf0\x9f\x98",
    };
    for (const std::string& c : contents) {
        for (const std::string& text : {"[\"" + c + "\"]", "{\"" + c + "\":1}"}) {
            jsonValue d;
            bool libraryReads = jsonParse(d, text);
            recorder plain, secret;
            std::string scratch;
            EXPECT_EQ(jsonStream(text, plain), libraryReads) << text;
            EXPECT_EQ(jsonStreamSecret(text, scratch, secret), libraryReads) << text;
            if (!libraryReads) continue;
            std::vector<const jsonValue*> elements = jsonElements(d);
            std::string want(elements.empty() ? jsonMembers(d).at(0).first : *jsonString(*elements[0]).v);
            ASSERT_GE(plain.seen.size(), 3u) << text;
            EXPECT_EQ(plain.seen[1].substr(plain.seen[1].find(':') + 1), want) << text;
            EXPECT_EQ(secret.seen, plain.seen) << text;
        }
    }
    recorder r;
    EXPECT_FALSE(jsonStream("[\"unterminated", r));
    EXPECT_FALSE(jsonStream("[\"unterminated\\\"]", r));
}

// Plain strings come as views into the text; those that needed decoding in
// the secret variant come from the caller's scratch, never from elsewhere.
TEST(JsonStream, WhereStringsLive) {
    const std::string text = R"({"token":"sk-plain","other":"sk-\u00e4"})";
    std::string scratch = "old";
    std::vector<std::pair<const char*, size_t>> where;
    auto note = [&](const jsonItem& it) {
        if (it.ev == jsonEv::string) where.emplace_back(it.text.data(), it.text.size());
        return true;
    };
    ASSERT_TRUE(jsonStreamSecret(text, scratch, note));
    ASSERT_EQ(where.size(), 2u);
    EXPECT_EQ(where[0].first, text.data() + text.find("sk-plain"));
    EXPECT_EQ(where[1].first, scratch.data());
    EXPECT_EQ(scratch, "sk-\xc3\xa4");
    EXPECT_GE(scratch.capacity(), text.size());
}

TEST(JsonStream, ShapesAndNumbers) {
    recorder r;
    ASSERT_TRUE(jsonStream(R"( {"a":[1,-2.5e1,true,false,null,{}],"b":"x"} )", r));
    const std::vector<std::string> want = {"5", "4:a", "7", "2:1.000000", "2:-25.000000", "1:true", "1:false", "0",
                                           "5", "6", "8", "4:b", "3:x", "6"};
    EXPECT_EQ(r.seen, want);
    for (const char* bad : {"", "[1,]", "[01]", "{\"a\"}", "[] []", "[NaN]", "[-]", "[\"a\" \"b\"]", "[tru\"e\"]"}) {
        recorder x;
        std::string scratch;
        EXPECT_FALSE(jsonStream(bad, x)) << bad;
        EXPECT_FALSE(jsonStreamSecret(bad, scratch, x)) << bad;
    }
    for (std::string_view bad : nulTexts) {
        recorder x;
        std::string scratch;
        EXPECT_FALSE(jsonStream(bad, x)) << bad.size();
        EXPECT_FALSE(jsonStreamSecret(bad, scratch, x)) << bad.size();
    }
    // A handler that stops the read makes it fail.
    size_t n = 0;
    auto stopAtThird = [&](const jsonItem&) { return ++n < 3; };
    EXPECT_FALSE(jsonStream("[1,2,3,4]", stopAtThird));
    EXPECT_EQ(n, 3u);
}

// In the secret variant a number beyond a double reads as null instead of
// making the whole text unreadable; nothing else changes.
TEST(JsonStream, SecretReadsHugeNumbersAsNull) {
    const std::string text = R"({"a":1e400,"b":[-2E+308, 1e-400],"c":"1e400","d":1.5})";
    recorder secret, plain;
    std::string scratch;
    ASSERT_TRUE(jsonStreamSecret(text, scratch, secret));
    const std::vector<std::string> want = {"5", "4:a", "0", "4:b", "7", "0", "2:0.000000", "8", "4:c", "3:1e400",
                                           "4:d", "2:1.500000", "6"};
    EXPECT_EQ(secret.seen, want);
    EXPECT_FALSE(jsonStream(text, plain));
    // Only a whole number token counts: what follows it keeps the text invalid.
    for (const char* bad : {"[1e400e5]", "[1e400-]", "[1e400.5]", "{\"a\":1e400 1}"}) {
        recorder x;
        EXPECT_FALSE(jsonStreamSecret(bad, scratch, x)) << bad;
    }
}

// ---------------------------------------------------------------- writing

TEST(JsonQuote, EscapesWhatAStringMustNotHold) {
    const struct {
        std::string in, want;
    } cases[] = {
        {"", R"("")"},
        {"claude-haiku-4-5", R"("claude-haiku-4-5")"},
        {"a\"b\\c/d", R"("a\"b\\c/d")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {bytes("\0\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
        {"\xc3\xa4\xff", "\"\xc3\xa4\xff\""},  // other bytes as they are
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsonQuote(c.in), c.want);
        jsonValue d;
        if (jsonParse(d, c.want)) {
            EXPECT_EQ(jsonString(d).v, c.in);  // what the library reads back
        }
    }
}
