// Whole-file reads, crash-safe replacement and torn-line-safe appends for the
// program's own files (settings stand-in, history). Paths are UTF-8 text, as
// everywhere in the core; on Windows they become wide paths.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path pathU8(std::string_view utf8);
std::string u8Path(const std::filesystem::path& p);

// The whole file into out; false when it cannot be opened or read.
bool fileRead(const std::string& path, std::string& out);

// Replaces the file's contents so that a stop at any moment leaves either the
// old or the new file: the data goes to "<path>.tmp" beside it, is flushed to
// the disk, and then takes the old file's place in one step (fileReplace).
bool fileWriteAtomic(const std::string& path, std::string_view data);

// The one-step replace (std::filesystem::rename: rename(2), or MoveFileEx
// with MOVEFILE_REPLACE_EXISTING on Windows). Tests swap it to simulate a
// stop between writing the new file and replacing the old one.
extern bool (*fileReplace)(const std::filesystem::path& from, const std::filesystem::path& to);

// Appends text in one write, creating the file if needed. When the file does
// not end with a line feed (a line torn by a crash), a line feed goes first
// so that the torn line cannot swallow the new one.
bool fileAppendLine(const std::string& path, std::string_view line);
