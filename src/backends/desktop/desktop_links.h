// Which links the desktop has a program for. SDL hands every link to the
// desktop's opener and cannot tell whether anything took it, so the game asks
// first: web, mail and file links always open (a desktop has a browser and a
// mail program for them); a link of any other scheme (market:, a store app's)
// only when xdg-mime names a default program for it.
#pragma once

#include <string>

namespace qw {

struct LinkSources {
    std::string xdgMime = "xdg-mime";  // the program, looked up on PATH when it has no slash
    double secondsToWait = 1.0;        // an xdg-mime that hangs is given up on: no program
};

// `scheme` in lower case, as linkScheme gives it.
bool desktopOpensScheme(const std::string& scheme, const LinkSources& sources = {});

}  // namespace qw
