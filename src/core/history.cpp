// The history file's line form, reading with sort and 100-day cut, and
// appending. Numbers are written and read without the C locale, so a German
// decimal comma can never reach the file.
#include "history.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>

#include "decimal.h"
#include "fileio.h"

namespace {

constexpr size_t maxLine = 64 * 1024;
// Time fields at or above this are no Unix seconds this program could hold.
constexpr double maxUnix = 1e12;

char* putInt(char* p, char* end, int64_t v) { return std::to_chars(p, end, v).ptr; }

timept resetOf(double v) { return v >= 1 ? fromUnix(int64_t(v)) : zeroTime(); }

}  // namespace

int64_t unixOr0(const timept& t) { return t.zero() ? 0 : unixSec(t); }

timept fromUnix(int64_t sec) {
    constexpr int64_t maxSec = std::numeric_limits<int64_t>::max() / usPerSec;
    return sec > 0 && sec <= maxSec ? unixLocal(sec) : zeroTime();
}

std::string line(const sample& s) {
    // Six fields of at most ~330 characters each (a fixed-point double),
    // with room left for the separators.
    char buf[2560];
    char *p = buf, *end = buf + sizeof buf - 16;
    p = putInt(p, end, unixSec(s.t));
    *p++ = ',';
    p = fixedChars(p, end, s.sess, 2);
    *p++ = ',';
    p = fixedChars(p, end, s.week, 2);
    *p++ = ',';
    p = putInt(p, end, unixOr0(s.sReset));
    *p++ = ',';
    p = putInt(p, end, unixOr0(s.wReset));
    *p++ = ',';
    p = fixedChars(p, end, s.extra, 2);
    *p++ = '\n';
    return std::string(buf, p);
}

std::optional<sample> parseSample(std::string_view text) {
    std::string_view s = trimSpace(text);
    // 1. Split at every comma; empty fields stay fields.
    std::string_view f[6];
    size_t n = 0;
    for (size_t pos = 0;; ++n) {
        size_t comma = s.find(',', pos);
        if (n == 6) return std::nullopt;
        f[n] = s.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        if (comma == std::string_view::npos) {
            ++n;
            break;
        }
        pos = comma + 1;
    }
    // 2. Files from before the extra-credit column have five fields.
    if (n == 5) f[n++] = "-1";
    if (n != 6) return std::nullopt;
    // 3. Six numbers in the ordinary decimal syntax, exponents allowed.
    double v[6];
    for (size_t i = 0; i < 6; ++i) {
        std::optional<double> x = parseDecimal(f[i]);
        if (!x) return std::nullopt;
        v[i] = *x;
    }
    // 4. A time above 0 that fits.
    if (!(v[0] > 0) || v[0] >= maxUnix || v[3] >= maxUnix || v[4] >= maxUnix) return std::nullopt;
    // 5. Whole seconds; reset times of 0 or less are "none".
    sample out;
    out.t = unixLocal(int64_t(v[0]));
    out.sess = v[1];
    out.week = v[2];
    out.sReset = resetOf(v[3]);
    out.wReset = resetOf(v[4]);
    out.extra = v[5];
    return out;
}

std::vector<sample> historyLoad(const std::string& path, timept now) {
    // 1. Read the file in one go.
    std::string data;
    if (!fileRead(path, data)) return {};
    // 2. Parse line by line, skipping invalid lines (and any over 64 KiB,
    //    which the program never writes) but not the lines after them.
    std::vector<sample> list;
    list.reserve(data.size() / 40 + 1);
    const char* p = data.data();
    const char* end = p + data.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* le = nl ? nl : end;
        if (size_t(le - p) <= maxLine)
            if (auto s = parseSample(std::string_view(p, size_t(le - p)))) list.push_back(*s);
        p = le + 1;
    }
    // 3. Chronological; equal times keep their file order.
    auto byTime = [](const sample& a, const sample& b) { return a.t < b.t; };
    if (!std::is_sorted(list.begin(), list.end(), byTime)) std::stable_sort(list.begin(), list.end(), byTime);
    // 4. Cut at the same clock time 100 calendar days ago.
    timept cutoff = addDays(now, -100);
    auto keep = std::lower_bound(list.begin(), list.end(), cutoff,
                                 [](const sample& s, const timept& c) { return s.t < c; });
    if (keep == list.begin()) return list;  // nothing cut: the file stays as it is
    // 5. Rewrite what remains; a failed rewrite leaves the old file whole.
    list.erase(list.begin(), keep);
    historyWrite(path, list);
    return list;
}

void historyWrite(const std::string& path, const std::vector<sample>& list) {
    std::string out;
    out.reserve(list.size() * 48);
    for (const sample& s : list) out += line(s);
    fileWriteAtomic(path, out);
}

void historyClockSet(std::vector<sample>& list, const timept& since, int64_t us) {
    for (sample& s : list)
        if (!(s.t < since)) s.t.us += us;
    std::stable_sort(list.begin(), list.end(), [](const sample& a, const sample& b) { return a.t < b.t; });
}

void historyAppend(const std::string& path, const sample& s) { fileAppendLine(path, line(s)); }

void historyInsert(std::vector<sample>& list, const sample& s) {
    if (list.empty() || !(s.t < list.back().t)) {
        list.push_back(s);
        return;
    }
    // Equal times keep their order of arrival, as a reload of the file would.
    auto at = std::upper_bound(list.begin(), list.end(), s.t, [](const timept& t, const sample& x) { return t < x.t; });
    list.insert(at, s);
}

sample sampleOf(const usage& u) {
    sample s;
    s.t = u.at;
    s.sess = u.session.pct;
    s.week = u.week.pct;
    s.sReset = u.session.resets;
    s.wReset = u.week.resets;
    s.extra = u.credits ? u.credits->pct : -1;
    return s;
}

std::string historyFile(const std::string& dataDir, std::string_view name) {
    return pathJoin(dataDir, name);
}

std::vector<sample> historyInit(const std::string& dataDir, timept now) {
    std::vector<sample> list = historyLoad(historyFile(dataDir, "verlauf.csv"), now);
    fileRemove(historyFile(dataDir, "verlauf_ha.csv"));
    return list;
}
