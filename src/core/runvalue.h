// The autostart value's command line as Windows reads it at logon, and what
// saving the options panel does to the value. The value may have been
// written by another copy of the program (a portable copy beside an
// installed one) or by this copy before it was moved: the first still
// starts a program and is left alone, the second starts nothing and is
// written for this copy.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files a Run value may start, in the order Windows tries them: the
// first word in quotes; unquoted, the text up to each blank and then all of
// it (a path with spaces that nobody quoted), each also with ".exe" added
// where the file name has no extension. Blanks around the value do not count.
std::vector<std::string> runCandidates(std::string_view value);

// What saving with the switch "Mit Windows starten" on or off does.
enum autostartStep { autostartKeep, autostartWrite, autostartRemove };

// value: the value's text, nullopt when there is none; exists: whether a
// file is at a path. On: written when missing or when none of its
// candidates exists; kept otherwise, whichever copy it starts. Off: removed
// when present.
autostartStep autostartPlan(bool on, const std::optional<std::string>& value,
                            const std::function<bool(const std::string& path)>& exists);
