// Which links the desktop opens: web, mail and file links always; a store
// app's market: link only when xdg-mime names a program for it, asked the one
// fixed question; an xdg-mime that is missing, fails or hangs means none.
#include "backends/desktop/desktop_links.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backends/temp_dir.h"

namespace qw {
namespace {

using test::TempDir;

TEST(DesktopLinks, WebMailAndFileLinksOpenAndOthersOnlyWithTheirProgram) {
    struct Case {
        const char* scheme;
        const char* xdgMime;  // the fake program's script; nullptr: no such program
        bool opens;
    };
    const char* kNamesAStore = "[ \"$*\" = 'query default x-scheme-handler/market' ] && echo store.desktop";
    const Case cases[] = {
        {"https", nullptr, true},
        {"http", nullptr, true},
        {"mailto", nullptr, true},
        {"file", nullptr, true},
        {"market", nullptr, false},
        {"market", "echo", false},  // xdg-mime knows no default program
        {"market", kNamesAStore, true},
        {"other", kNamesAStore, false},
        {"market", "echo store.desktop; exit 3", false},
        {"market", "exec sleep 30", false},
        {"market;rm", kNamesAStore, false},
        {"", kNamesAStore, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        LinkSources s;
        s.xdgMime = dir.file("xdg-mime");
        s.secondsToWait = 0.3;
        if (c.xdgMime) {
            std::ofstream(s.xdgMime) << "#!/bin/sh\n" << c.xdgMime << "\n";
            std::filesystem::permissions(s.xdgMime, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace);
        }
        EXPECT_EQ(desktopOpensScheme(c.scheme, s), c.opens) << c.scheme << " / " << (c.xdgMime ? c.xdgMime : "no xdg-mime");
    }
}

}  // namespace
}  // namespace qw
