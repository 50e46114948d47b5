// Whole-file reads, crash-safe replacement and torn-line-safe appends for the
// program's own files (settings stand-in, history). Paths are UTF-8 text, as
// everywhere in the core; on Windows they become wide paths.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// ---------------------------------------------------------------- per platform
// fileio.native.cpp here, the Windows layer's fsys.cpp there: wide paths and
// Windows calls stay out of the core, and so does std::filesystem, which
// would bring its own copy of the locale machinery into the exe. The fuzz
// harnesses put an in-memory file system in their place (fuzz/memfs.cpp).

// Opens a file by its UTF-8 path; null when it cannot be opened.
FILE* fileOpen(const std::string& path, const char* mode);
// Removes a file; false when it was not there or could not be removed.
bool fileRemove(const std::string& path);
// Whether a file (not a folder) is at the path.
bool fileExists(const std::string& path);
// An environment variable as UTF-8; unset and empty are alike.
std::string envText(const char* name);
// The folder separator: '\\' on Windows, '/' elsewhere.
extern const char pathSep;
// Flushes the stream and then the file's data to the disk; false when either fails.
bool fileSync(FILE* f);

// What tells one state of a file from another without reading it, so that a
// decoded copy can be kept while the file is unchanged: equal stamps, equal
// contents. None for a missing file, and for one changed so lately that a
// further change within the file system's time granularity could keep its
// size and times. The native build's (its settings stand-in); Windows reads
// the settings through the platform and has no use for it.
struct fileStamp {
    uint64_t dev = 0, ino = 0, size = 0;
    int64_t mtimeNs = 0, ctimeNs = 0;
    bool operator==(const fileStamp&) const = default;
};
std::optional<fileStamp> fileStampOf(const std::string& path);

// ---------------------------------------------------------------- portable

// A folder and a name in it; the folder may already end with a separator.
std::string pathJoin(const std::string& dir, std::string_view name);

// The whole file into out; false when it cannot be opened or read.
bool fileRead(const std::string& path, std::string& out);

// Replaces the file's contents so that a stop at any moment leaves either the
// old or the new file: the data goes to "<path>.tmp" beside it, is flushed to
// the disk, and then takes the old file's place in one step (fileReplace).
bool fileWriteAtomic(const std::string& path, std::string_view data);

// The one-step replace (rename(2), or MoveFileExW with
// MOVEFILE_REPLACE_EXISTING on Windows; defined per platform). Tests swap it
// to simulate a stop between writing the new file and replacing the old one.
extern bool (*fileReplace)(const std::string& from, const std::string& to);

// A small file read without any stream buffer, into a string sized once, so
// that no second copy of a secret is left in memory; false when it cannot be
// read or is larger than cap bytes.
bool fileReadSecret(const std::string& path, std::string& out, size_t cap);

// Appends text in one write, creating the file if needed. When the file does
// not end with a line feed (a line torn by a crash), a line feed goes first
// so that the torn line cannot swallow the new one.
bool fileAppendLine(const std::string& path, std::string_view line);
