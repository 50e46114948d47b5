// The settings store: single keys of a private-profile ("INI") file. Windows
// reads and writes through the private-profile functions; the native build
// has a reader/writer with the same section/key/value model that also reads
// what those functions wrote (ANSI or UTF-16LE with BOM). Paths and texts are UTF-8.
#pragma once
#include <string>

// The key's value, or def when the key is absent. At most 4095 UTF-16 code
// units are returned; the text ends at the first NUL.
std::string iniRead(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& def);
// Writes one key, creating file and section as needed. An empty value keeps
// the key with an empty value. Failures are not reported.
void iniWrite(const std::string& path, const std::string& section, const std::string& key,
              const std::string& value);
