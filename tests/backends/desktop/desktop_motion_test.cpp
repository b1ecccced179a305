// The desktop's own wish for less motion: each setting the desktops write is
// read by what it says, the first source that answers decides, and a
// gsettings that is missing, fails or hangs is passed over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backends/desktop/desktop_motion.h"
#include "backends/temp_dir.h"

namespace qw {
namespace {

using test::TempDir;

TEST(DesktopMotion, EachSettingReadsAsTheDesktopMeansIt) {
    // The answer has three states: true asks for less motion, false asks for normal motion, and
    // nullopt means the source says nothing, so the next one may be asked.
    struct Case {
        std::optional<bool> (*read)(const std::string&);
        const char* text;
        std::optional<bool> less;
    };
    // The settings say whether animations are on, so the sense is reversed: "false" reads as true,
    // less motion. In the ini files the key counts only under its own section, spaces around it
    // are ignored, and the last of two entries wins. KDE gives a speed factor instead: 0 means
    // less motion, while 0.5 is merely faster and reads as false.
    const Case cases[] = {
        {lessMotionFromGsettings, "false\n", true},
        {lessMotionFromGsettings, "true\n", false},
        {lessMotionFromGsettings, "No such schema\n", std::nullopt},
        {lessMotionFromGsettings, "", std::nullopt},
        {lessMotionFromGtkIni, "[Settings]\ngtk-enable-animations=false\n", true},
        {lessMotionFromGtkIni, "[Settings]\ngtk-theme-name = Adwaita\n gtk-enable-animations = 0 \n", true},
        {lessMotionFromGtkIni, "[Settings]\ngtk-enable-animations=true\n", false},
        {lessMotionFromGtkIni, "[Settings]\ngtk-enable-animations=false\ngtk-enable-animations=1\n", false},
        {lessMotionFromGtkIni, "[Other]\ngtk-enable-animations=false\n", std::nullopt},
        {lessMotionFromGtkIni, "[Settings]\n# gtk-enable-animations=false\n", std::nullopt},
        {lessMotionFromGtkIni, "[Settings]\ngtk-enable-animations=maybe\n", std::nullopt},
        {lessMotionFromKdeGlobals, "[KDE]\nAnimationDurationFactor=0\n", true},
        {lessMotionFromKdeGlobals, "[KDE]\nAnimationDurationFactor=0.5\n", false},
        {lessMotionFromKdeGlobals, "[KDE]\nAnimationDurationFactor=fast\n", std::nullopt},
        {lessMotionFromKdeGlobals, "[General]\nAnimationDurationFactor=0\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.less) << c.text;
}

// Makes the parent folders first, since opening a stream does not. The stream is a temporary, so
// the file is written out and closed before its permissions change; a program needs the execute
// bit to be started at all.
void write(const std::string& path, const std::string& text, bool program = false) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
    if (program)
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
}

TEST(DesktopMotion, TheFirstSourceThatAnswersDecides) {
    struct Case {
        const char* gsettings;  // the fake program's script; nullptr: no such program
        const char* gtkIni;     // nullptr: no file
        const char* kde;
        bool less;
    };
    // The order is gsettings, then the GTK file, then KDE's. A clear "true" from gsettings beats a
    // GTK file that says the opposite, but unknown text with exit code 1 falls through to that
    // file. With no answer anywhere, the result is false. In the sleeping case, exec turns the
    // shell into the sleep, so the process that hangs is the very one that was started.
    const Case cases[] = {
        {"echo false", nullptr, nullptr, true},
        {"echo true", "[Settings]\ngtk-enable-animations=false\n", nullptr, false},
        {nullptr, "[Settings]\ngtk-enable-animations=false\n", nullptr, true},
        {"echo 'No such schema'; exit 1", "[Settings]\ngtk-enable-animations=false\n", nullptr, true},
        {"exec sleep 30", "[Settings]\ngtk-enable-animations=false\n", nullptr, true},
        {nullptr, nullptr, "[KDE]\nAnimationDurationFactor=0\n", true},
        {nullptr, "[Settings]\ngtk-enable-animations=true\n", "[KDE]\nAnimationDurationFactor=0\n", false},
        {nullptr, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so files from an earlier one cannot answer.
        TempDir dir;
        MotionSources s;
        s.gsettings = dir.file("bin/gsettings");
        s.configHome = dir.file("config");
        // Far below the 30 s of the sleeping script, so that case has to give up waiting and go on
        // to the GTK file.
        s.secondsToWait = 0.3;
        if (c.gsettings) write(s.gsettings, std::string("#!/bin/sh\n") + c.gsettings + "\n", true);
        if (c.gtkIni) write(s.configHome + "/gtk-3.0/settings.ini", c.gtkIni);
        if (c.kde) write(s.configHome + "/kdeglobals", c.kde);
        EXPECT_EQ(desktopAsksForLessMotion(s), c.less)
            << (c.gsettings ? c.gsettings : "no gsettings") << " / " << (c.gtkIni ? c.gtkIni : "no gtk ini") << " / "
            << (c.kde ? c.kde : "no kdeglobals");
    }
}

// The program is asked the one fixed question, whatever its name looks like.
TEST(DesktopMotion, GsettingsIsAskedOnlyForTheAnimationsKey) {
    TempDir dir;
    MotionSources s;
    // Passed through a shell, this name would be split at the semicolon and the script would not
    // be started. It has to be run as one path.
    s.gsettings = dir.file("gsettings; echo false");
    s.configHome = dir.file("config");
    // The script prints false only if its arguments, joined by spaces, are exactly these;
    // otherwise it prints nothing and fails. No config files exist here, so a true result can come
    // only from this script.
    write(s.gsettings, "#!/bin/sh\n[ \"$*\" = 'get org.gnome.desktop.interface enable-animations' ] && echo false\n",
          true);
    EXPECT_TRUE(desktopAsksForLessMotion(s));
}

}  // namespace
}  // namespace qw
