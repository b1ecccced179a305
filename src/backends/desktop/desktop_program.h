// Asking the desktop a question through one of its programs (gsettings,
// xdg-mime): started with a fixed argument list, never through a shell, with
// no input, and given up on when it takes too long.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qw {

// What `argv` (the program, looked up on PATH when it has no slash, then its
// arguments) prints to stdout; nothing when it cannot be started, fails, says
// more than 4 KiB or takes longer than `seconds`.
std::optional<std::string> programOutput(const std::vector<std::string>& argv, double seconds);

}  // namespace qw
