// The harnesses' file system: fileio.h's platform functions over files held
// in memory (memfs.cpp, linked in place of fileio.native.cpp), so that a
// harness spends its time in the program's file logic, not in system calls.
// The program's own steps stay as they are (a new file written, flushed to
// "disk", put in the old one's place), and each of them can be the one at
// which the machine stops.
#pragma once
#include <string>
#include <string_view>

namespace memfs {

// A file as the program would find it on the disk, replacing any before.
void put(const std::string& path, std::string_view data);
// The file's contents; a missing file fails the input.
const std::string& contents(const std::string& path);
// From the n-th change on (creating, writing, flushing to the disk,
// replacing or removing a file; counted from 1 after this call) every
// change fails and changes nothing, as if the machine had stopped just
// before it; 0 lifts the stop.
void stopAt(long n);
// What the disk holds after that stop: each file with what was last flushed
// to the disk (written but unflushed data is lost); the stop is lifted.
void restart();
// Removes every file; the stop is lifted.
void clear();

// Every input starts with an empty disk: a file left over from the input
// before (a new file from a write that was stopped) would make a finding
// depend on the order of the inputs. Emptied at the input's end, so that
// what an input allocates it also frees, which libFuzzer's leak check
// counts.
struct emptyAfter {
    emptyAfter() = default;
    emptyAfter(const emptyAfter&) = delete;
    ~emptyAfter() { clear(); }
};

}  // namespace memfs
