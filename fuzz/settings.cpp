// The native settings reader and writer over any file image: ANSI
// (Windows-1252), UTF-8 with or without BOM, UTF-16LE with BOM, as the
// image's first bytes say. Values read are NUL-free and within the
// platform's 4095 UTF-16 units; writing one key reads back as written and
// changes no other key's value, and a machine that stops at any step of the
// write finds the file as it was or as written. The stored states read at
// start (the announced thresholds, the release check's) come out of any file
// within their bounds.
#include "fuzzcheck.h"
#include "ini.h"
#include "memfs.h"
#include "notify.h"
#include "release.h"

namespace {

struct key {
    const char* section;
    const char* name;
};
const key probes[] = {
    {"Optionen", "Quelle"}, {"Optionen", "HAUrl"},  {"Optionen", "IntervallMin"}, {"Optionen", "Token"},
    {"Fenster", "X"},       {"Update", "Neueste"},  {"optionen", "quelle"},       {"", ""},
    {"Gemeldet", "Session"}, {"Update", "Zuletzt"},
};

// UTF-16 code units of the value; malformed bytes count one each.
size_t utf16Units(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

std::vector<std::string> readProbes(const std::string& path) {
    std::vector<std::string> v;
    for (const key& k : probes) {
        std::string got = iniRead(path, k.section, k.name, "\x01");
        FUZZ_CHECK(got.find('\0') == std::string::npos);
        FUZZ_CHECK(utf16Units(got) <= 4095);
        v.push_back(std::move(got));
    }
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/daten/Zeigwerk.ini";
    const memfs::emptyAfter disk;
    const std::string_view image = fuzzText(data, size);
    memfs::put(path, image);
    std::vector<std::string> before = readProbes(path);
    announcedLoad(path);  // any stored time, however large, without overflow
    updState st;
    st.host.iniPath = path;
    options o;
    updLoad(st, o);
    if (st.latest) FUZZ_CHECK(!st.latest->version.empty() && st.latest->version.size() <= 32 && st.latest->page.size() <= 2048);
    // The value ends in a character that is not plain ASCII, so a Windows-1252
    // file cannot turn into valid UTF-8 by the write and change its reading.
    const std::string value = "wert-\u00e4";

    // 1. A write stopped at one of its steps (making the new file, writing,
    //    flushing it to the disk, replacing), then a restart: the file as it
    //    was, or as the write below makes it.
    memfs::stopAt(1 + long(size % 4));
    iniWrite(path, "Optionen", "FuzzSchluessel", value);
    memfs::restart();
    const std::string found = memfs::contents(path);
    if (found != image) memfs::put(path, image);

    // 2. The write, after the stopped one as after a crash: the value reads
    //    back, every other key as before.
    iniWrite(path, "Optionen", "FuzzSchluessel", value);
    FUZZ_CHECK(found == image || found == memfs::contents(path));
    FUZZ_CHECK(iniRead(path, "Optionen", "FuzzSchluessel", "") == value);
    FUZZ_CHECK(readProbes(path) == before);
    return 0;
}
