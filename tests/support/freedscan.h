// Looks for a secret in memory given back to the heap. While a freedScan is
// alive, every block freed through operator delete, on any thread, is
// searched for its needle (as bytes and as wide characters) before it goes:
// a hit is a copy of the secret that nobody wiped.
#pragma once
#include <string>

struct freedScan {
    explicit freedScan(const std::string& needle);  // ASCII
    ~freedScan();
    freedScan(const freedScan&) = delete;
    freedScan& operator=(const freedScan&) = delete;

    int hits() const;    // freed blocks that still held the needle
    int blocks() const;  // blocks freed while watching
};
