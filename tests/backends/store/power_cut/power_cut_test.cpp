// Power cuts on a disk that keeps only what was synced: first the disk
// itself (an unsynced name, rename or write is lost, a seed picks the same
// survivors twice), then the store's sessions cut at every sync. The long
// sweep, with many seeds a cut, is bench/power_cut_sweep.cpp.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "backends/store/power_cut/power_cut_disk.h"
#include "backends/store/power_cut/power_cut_session.h"
#include "backends/temp_dir.h"

namespace qw::test {
namespace {

namespace fs = std::filesystem;
using Cut = PowerCutDisk::Cut;

// [SECTION] The disk

void put(const std::string& path, const std::string& text, bool sync) {
    // O_TRUNC empties an existing file at once, so a second put over a synced file leaves both its
    // new length and its new bytes unsynced.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    if (sync) {
        // Syncs the file's bytes only; its name in the folder is left to syncFolder, and the cases
        // below rely on that difference.
        ASSERT_EQ(::fsync(fd), 0);
    }
    ::close(fd);
}

void syncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fsync(fd), 0);
    ::close(fd);
}

std::string text(const std::string& path) {
    const std::vector<char> bytes = readBytes(path);
    // The existence check tells a missing file from an empty one: "(none)" against "".
    return fs::exists(path) ? std::string(bytes.begin(), bytes.end()) : "(none)";
}

TEST(PowerCutDisk, KeepsOnlyWhatWasSynced) {
    struct Case {
        const char* name;
        Cut cut;
        const char* synced;     // synced, folder synced, then written again without a sync
        const char* created;    // created and synced, folder never synced
        const char* renamed;    // the synced file renamed over `moved`, folder never synced
        const char* moved;
    };
    // Rewriting "synced" changes no name, so creating "created" is the first change of names and
    // the rename the second. With one change kept, "created" therefore reads "made" while "moved"
    // still reads "before". With all kept, "renamed" is gone and "moved" holds its text.
    const Case cases[] = {
        {"NothingKept", {0, Cut::Bytes::None, 0}, "old", "(none)", "renamed", "before"},
        {"TheFirstChangeOfNamesKept", {1, Cut::Bytes::None, 0}, "old", "made", "renamed", "before"},
        {"EverythingKept", {Cut::kAllNames, Cut::Bytes::All, 0}, "new", "made", "(none)", "renamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        put(dir.file("synced"), "old", true);
        put(dir.file("moved"), "before", true);
        put(dir.file("renamed"), "renamed", true);
        // Settles all three files and their names before the disk starts, so every case falls back
        // to the same known state.
        syncFolder(dir.path());
        PowerCutDisk disk(dir.path());
        put(dir.file("synced"), "new", false);
        put(dir.file("created"), "made", true);
        ASSERT_EQ(::rename(dir.file("renamed").c_str(), dir.file("moved").c_str()), 0);
        disk.cutNow(c.cut);
        EXPECT_TRUE(disk.poweredOff());
        EXPECT_LT(::open(dir.file("synced").c_str(), O_RDONLY), 0) << "the machine is dark";
        // Until this call even opening a file fails, so the surviving contents can only be read
        // after it.
        disk.restore();
        EXPECT_EQ(text(dir.file("synced")), c.synced);
        EXPECT_EQ(text(dir.file("created")), c.created);
        EXPECT_EQ(text(dir.file("renamed")), c.renamed);
        EXPECT_EQ(text(dir.file("moved")), c.moved);
    }
}

TEST(PowerCutDisk, ACutAtASyncComesBeforeItAndTheFolderSyncKeepsTheNames) {
    TempDir dir;
    PowerCutDisk disk(dir.path());
    // Armed before the first sync, so the count below starts at 1.
    disk.cutAtSync(3, {});
    put(dir.file("a"), "first", true);  // sync 1
    syncFolder(dir.path());              // sync 2
    // Opened by hand because put asserts that its fsync succeeds, and this one has to fail.
    const int fd = ::open(dir.file("b").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::write(fd, "second", 6), 6);
    EXPECT_NE(::fsync(fd), 0) << "sync 3: the power goes before it is done";
    ::close(fd);
    EXPECT_TRUE(disk.poweredOff());
    // The sync that was cut short is counted too.
    EXPECT_EQ(disk.syncs(), 3);
    disk.restore();
    EXPECT_EQ(text(dir.file("a")), "first");
    // No folder sync followed the creation of "b", so its name goes along with its bytes, while
    // sync 2 had already secured "a".
    EXPECT_EQ(text(dir.file("b")), "(none)");
}

// A write the power cut short may be kept in part, sector by sector, and
// the same seed keeps the same sectors.
TEST(PowerCutDisk, ASeedPicksTheSameSurvivorsEveryTime) {
    // Each call builds a fresh folder and disk, so two equal results can come only from the seed.
    auto cutWith = [](uint32_t seed) {
        TempDir dir;
        put(dir.file("f"), std::string(4096, '.'), true);
        syncFolder(dir.path());
        PowerCutDisk disk(dir.path());
        put(dir.file("f"), std::string(4096, 'x'), false);
        disk.cutNow({Cut::kRandomNames, Cut::Bytes::Random, seed});
        disk.restore();
        return text(dir.file("f"));
    };
    const std::string once = cutWith(7), again = cutWith(7);
    EXPECT_EQ(once, again);
    bool partly = false;
    // One seed may keep all of the write or none of it, so up to 20 are tried, stopping at the
    // first that leaves old and new bytes mixed.
    for (uint32_t seed = 1; seed <= 20 && !partly; ++seed) {
        const std::string t = cutWith(seed);
        partly = t.find('x') != std::string::npos && t.find('.') != std::string::npos;
    }
    EXPECT_TRUE(partly) << "no seed kept a write in part";
}

// [SECTION] The store's sessions

class SqliteStorePowerCut : public testing::TestWithParam<SessionStart> {};

TEST_P(SqliteStorePowerCut, NothingAcknowledgedIsLostAtAnySyncWhenOnlySyncedNamesAndBytesSurvive) {
    PowerCutSweep sweep;
    sweep.start = GetParam();
    const PowerCutReport r = sweepPowerCuts(sweep);
    std::cout << nameOf(sweep.start) << ": " << r.syncPoints << " sync points, " << r.cuts << " power cuts, "
              << r.acknowledged << " acknowledged steps before them, " << r.losses.size() << " cuts lost something\n";
    // A session that hardly synced would pass with almost nothing tested.
    EXPECT_GE(r.syncPoints, 10);
    // Each sync point, plus the end, gets one cut with everything kept, one seeded cut and at
    // least one for the moments of names. Ten sync points thus give at least 33 cuts, and asking
    // for more proves that some place had several moments of names to try.
    EXPECT_GT(r.cuts, 3 * (r.syncPoints + 1));
    for (const std::string& loss : r.losses) ADD_FAILURE() << loss;
}

INSTANTIATE_TEST_SUITE_P(Starts, SqliteStorePowerCut,
                         testing::Values(SessionStart::NewPlayer, SessionStart::DamagedStore, SessionStart::ReadOnlyLeftovers),
                         [](const testing::TestParamInfo<SessionStart>& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique.
                             switch (p.param) {
                                 case SessionStart::NewPlayer: return std::string("NewPlayerWithACodeAndItsUndo");
                                 case SessionStart::DamagedStore: return std::string("DamagedStoreSetAside");
                                 case SessionStart::ReadOnlyLeftovers: return std::string("ReadOnlyLeftovers");
                             }
                             return std::string();
                         });

}  // namespace
}  // namespace qw::test
