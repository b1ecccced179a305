// [SECTION] The sessions   [SECTION] Playing until the power goes   [SECTION] What the disk must hold
#include "backends/store/power_cut/power_cut_session.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "backends/store/power_cut/power_cut_disk.h"
#include "backends/store/sqlite_store.h"
#include "backends/temp_dir.h"

namespace qw::test {

namespace fs = std::filesystem;

// Plays a scripted session on the SQLite store while a PowerCutDisk watches its folder, cuts the
// power at each sync in turn and once after the end, then reopens the store and judges what
// survived. stepsOf gives the script, afterStep predicts the contents without asking the store,
// play records which steps were acknowledged, and checkAfterCut compares the two. sweepHere first
// plays without a cut to count the syncs, so a session has to sync in the same order each time it
// is played. Each cut gets a fresh copy of one prepared folder.
const char* nameOf(SessionStart start) {
    switch (start) {
        case SessionStart::NewPlayer: return "a new player who takes a code in and undoes it";
        case SessionStart::DamagedStore: return "a damaged store and its log set aside";
        case SessionStart::ReadOnlyLeftovers: return "read-only leftovers of an earlier session";
    }
    return "";
}

namespace {

// [SECTION] The sessions

struct Step {
    // SetInt uses key and value, SetText key and text; Solve takes the puzzle from value and the
    // date from text. The other kinds use no field.
    enum Kind { SetInt, SetText, Solve, Reopen, TakeCode, Undo } kind;
    std::string key;
    int value = 0;
    std::string text;
};

// What the store holds, as the check compares it.
struct Held {
    std::map<std::string, std::variant<int, std::string>> values;
    // Keyed by puzzle, so the order in which the store lists its solves does not affect the
    // comparison.
    std::map<int, SolveRecord> solves;
    bool operator==(const Held&) const = default;

    static Held of(const StoreContents& c) {
        Held h;
        h.values = c.values;
        for (const SolveRecord& r : c.solves) h.solves[r.puzzle] = r;
        return h;
    }
    StoreContents contents() const {
        StoreContents c{values, {}};
        for (const auto& [puzzle, record] : solves) c.solves.push_back(record);
        return c;
    }
};

std::string describe(const std::variant<int, std::string>& v) {
    return std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : "\"" + std::get<std::string>(v) + "\"";
}

// How `got` differs from `want`, briefly.
std::string difference(const Held& got, const Held& want) {
    std::string out;
    int shown = 0;
    auto note = [&](const std::string& what) {
        // Counts every difference but spells out the first four: six differences give four notes
        // and " and 2 more".
        if (shown++ < 4) out += (out.empty() ? "" : ", ") + what;
    };
    for (const auto& [key, value] : want.values) {
        auto it = got.values.find(key);
        if (it == got.values.end()) note(key + " missing");
        else if (it->second != value) note(key + " " + describe(it->second) + " not " + describe(value));
    }
    for (const auto& [key, value] : got.values)
        if (!want.values.count(key)) note(key + " " + describe(value) + " extra");
    for (const auto& [puzzle, record] : want.solves)
        if (!got.solves.count(puzzle)) note("the solve of puzzle " + std::to_string(puzzle) + " missing");
    for (const auto& [puzzle, record] : got.solves)
        if (!want.solves.count(puzzle)) note("the solve of puzzle " + std::to_string(puzzle) + " extra");
    if (shown > 4) out += " and " + std::to_string(shown - 4) + " more";
    return out;
}

// Fixed contents, so what play hands to the store and what afterStep predicts are the same without
// being passed around.
Held codeProgress() {
    Held code;
    for (int n = 1; n <= 12; ++n) code.values["PuzzleNumber" + std::to_string(n) + "IsUnlocked"] = 1;
    for (int n = 1; n <= 11; ++n) {
        code.values["PuzzleNumber" + std::to_string(n) + "IsCompleted"] = 1;
        // The remainders keep day and minute to one digit, so the text stays well formed: n = 11
        // gives "2024-03-03 09:11" and a third field of 2.
        code.solves[n] = {n, "2024-03-0" + std::to_string(n % 9 + 1) + " 09:1" + std::to_string(n % 10), n % 3};
    }
    code.values["PuzzleNumber"] = 12;
    code.values["HintKey"] = 5;
    code.values["SoundIs"] = std::string("ON");
    return code;
}

std::vector<Step> stepsOf(SessionStart start) {
    std::vector<Step> steps;
    auto setInt = [&](std::string key, int v) { steps.push_back({Step::SetInt, std::move(key), v, ""}); };
    auto solve = [&](int n) {
        // One solve is four separate steps, so a cut may fall between any two of them. solve(12)
        // unlocks 13, completes 12, records it at "2024-05-04 20:02" and moves PuzzleNumber to 13.
        setInt("PuzzleNumber" + std::to_string(n + 1) + "IsUnlocked", 1);
        setInt("PuzzleNumber" + std::to_string(n) + "IsCompleted", 1);
        steps.push_back({Step::Solve, "", n, "2024-05-0" + std::to_string(n % 9 + 1) + " 20:0" + std::to_string(n % 10)});
        setInt("PuzzleNumber", n + 1);
    };
    if (start == SessionStart::NewPlayer) {
        setInt("PuzzleNumber1IsUnlocked", 1);
        for (int n = 1; n <= 3; ++n) {
            solve(n);
            if (n == 2) setInt("HintKey", 1);
        }
        steps.push_back({Step::SetText, "SoundIs", 0, "OFF"});
        // Comes after three solves and two settings, so the progress the undo must bring back
        // differs from both an empty store and the code's.
        steps.push_back({Step::TakeCode, "", 0, ""});
        solve(12);
        // The store is closed and opened between the code and its undo, so the undo copy has to
        // outlive a restart.
        steps.push_back({Step::Reopen, "", 0, ""});
        setInt("HintKey", 4);
        steps.push_back({Step::Undo, "", 0, ""});
        // Goes on from puzzle 4 because the undo returns to the progress before the code, where
        // puzzles 1 to 3 were solved.
        solve(4);
        steps.push_back({Step::Reopen, "", 0, ""});
        setInt("HintKey", 0);
        return steps;
    }
    // A few solves either side of a restart on whatever the start left.
    solve(12);
    setInt("HintKey", 10);
    steps.push_back({Step::Reopen, "", 0, ""});
    solve(13);
    steps.push_back({Step::SetText, "SoundIs", 0, "ON"});
    return steps;
}

Held afterStep(Held held, const Step& step, const Held& beforeCode) {
    switch (step.kind) {
        case Step::SetInt: held.values[step.key] = step.value; break;
        case Step::SetText: held.values[step.key] = step.text; break;
        // emplace leaves an existing record alone: a second solve of the same puzzle does not
        // change the first one's date.
        case Step::Solve: held.solves.emplace(step.value, SolveRecord{step.value, step.text, 0}); break;
        case Step::Reopen: break;
        case Step::TakeCode: held = codeProgress(); break;
        // The only kind that reads beforeCode, which play fills at the TakeCode step; an Undo must
        // come after a TakeCode.
        case Step::Undo: held = beforeCode; break;
    }
    return held;
}

// What a folder holds before the session, and what of it must outlive any cut.
struct Start {
    // Stands in for "after step -1": what the check expects when no step was acknowledged or none
    // had an effect.
    Held held;
    std::vector<std::vector<char>> keep;  // bytes that must be in some file of the folder afterwards
};

Held earlierProgress() {
    Held h;
    h.values["PuzzleNumber"] = 12;
    h.values["HintKey"] = 9;
    for (int n = 1; n <= 12; ++n) h.values["PuzzleNumber" + std::to_string(n) + "IsUnlocked"] = 1;
    h.values["SoundIs"] = std::string("OFF");
    return h;
}

void writeProgress(const std::string& dir, const Held& h) {
    Log log;
    auto store = SqlitePreferenceStore::open(dir, log);
    for (const auto& [key, value] : h.values) {
        if (std::holds_alternative<int>(value)) store->setInt(key, std::get<int>(value));
        else store->setString(key, std::get<std::string>(value));
    }
}

// A store whose last commit is still in its log: a game that died before
// it could fold the log in. The log and its index are left beside the file.
void leaveLogWith(const std::string& dir, const char* sql) {
    const std::string path = dir + "/" + SqlitePreferenceStore::kFileName;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The connection is never closed: closing the last one would fold the log into the
        // database and delete it. Leaving through _exit in a child ends it as a crash would, and
        // spares the parent's exit handlers.
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        _exit(0);
    }
    // Waiting makes sure the commit is in the log before the caller reads or copies the files.
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// For a new player nothing is written: the folder stays empty, and so do held and keep.
Start prepare(SessionStart start, const std::string& dir) {
    const std::string path = dir + "/" + SqlitePreferenceStore::kFileName;
    Start s;
    if (start == SessionStart::DamagedStore) {
        // A log of its own that SQLite would replay, beside a file that is no database.
        TempDir other;
        writeProgress(other.path(), earlierProgress());
        leaveLogWith(other.path(), "UPDATE prefs SET int_value = 3 WHERE key = 'HintKey'");
        const std::vector<char> log = readBytes(other.path() + "/" + SqlitePreferenceStore::kFileName + "-wal");
        std::vector<char> damaged(6000);
        // A repeatable pattern (13, 151, ...), so the file can be recognised byte for byte later.
        // It cannot pass for a database, whose first byte is 'S'.
        for (size_t i = 0; i < damaged.size(); ++i) damaged[i] = static_cast<char>((i * 7919 + 13) % 251);
        writeBytes(path, damaged);
        writeBytes(path + "-wal", log);
        // held stays empty: the session is expected to begin with no progress, while both files
        // must survive somewhere in the folder.
        s.keep = {damaged, log};
    } else if (start == SessionStart::ReadOnlyLeftovers) {
        s.held = earlierProgress();
        writeProgress(dir, s.held);
        leaveLogWith(dir, "UPDATE prefs SET int_value = 11 WHERE key = 'HintKey'");
        // The 11 is only in the log, while the database file still says 9, so a store that skipped
        // the log would show the wrong value.
        s.held.values["HintKey"] = 11;
        ::chmod((path + "-wal").c_str(), 0444);
        ::chmod((path + "-shm").c_str(), 0444);
    }
    return s;
}

// [SECTION] Playing until the power goes

struct Played {
    // -1 when none was. It moves on only with nothing left unsaved, so it vouches for the earlier
    // steps too.
    int acknowledged = -1;  // the last step whose every change the store said was saved
    int attempted = -1;     // the last step begun
    // Indexed by step, with one entry for each step begun, the one cut short included.
    std::vector<Held> after;  // what the store should hold after each step
    Held beforeCode;
    int codeStep = -1, undoStep = -1;
};

Played play(SessionStart start, const std::string& dir, const Held& held, const PowerCutDisk& disk) {
    Played p;
    const std::vector<Step> steps = stepsOf(start);
    Log log;
    log.setEchoLevel(LogLevel::Silent);
    auto store = SqlitePreferenceStore::open(dir, log);
    Held now = held;
    // Ends once the power is off. The step during which it went is still recorded as attempted,
    // because its work may or may not have reached the disk.
    for (size_t i = 0; i < steps.size() && !disk.poweredOff(); ++i) {
        const Step& step = steps[i];
        p.attempted = static_cast<int>(i);
        // Stays true for calls that return no result; a failure of theirs shows in unsaved()
        // below.
        bool done = true;
        switch (step.kind) {
            case Step::SetInt: store->setInt(step.key, step.value); break;
            case Step::SetText: store->setString(step.key, step.text); break;
            case Step::Solve: store->recordSolve({step.value, step.text, 0}); break;
            case Step::Reopen:
                // The old store must be closed first: assigning alone would open the new one while
                // the old still held the files.
                store.reset();
                store = SqlitePreferenceStore::open(dir, log);
                break;
            case Step::TakeCode: {
                std::string error;
                // Copied before the step changes `now`; both the Undo step and the check after the
                // cut need it.
                p.beforeCode = now;
                p.codeStep = static_cast<int>(i);
                done = store->replaceContents(codeProgress().contents(), error);
                break;
            }
            case Step::Undo: {
                std::string error;
                p.undoStep = static_cast<int>(i);
                done = store->restoreSetAside(error);
                break;
            }
        }
        // A step the store turned down with the power on changes nothing.
        if (done || disk.poweredOff()) now = afterStep(now, step, p.beforeCode);
        // Pushed for a refused step too, or the indexes of `after` would drift from those of the
        // steps.
        p.after.push_back(now);
        if (done && store->unsaved() == 0 && !disk.poweredOff()) p.acknowledged = static_cast<int>(i);
    }
    // Has to happen before returning, so that the caller's count of syncs includes these. A cut
    // here can leave even the last step acknowledged.
    store.reset();  // closing syncs too
    return p;
}

// [SECTION] What the disk must hold

bool anyFileHolds(const std::string& dir, const std::vector<char>& bytes) {
    // Compares contents and not names, since the store may have moved a file aside under another
    // name.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && readBytes(entry.path().string()) == bytes) return true;
    return false;
}

bool anyMovedAside(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

// What is wrong with the folder after the power came back; "" when nothing.
std::string checkAfterCut(SessionStart start, const std::string& dir, const Start& s, const Played& p) {
    std::string wrong;
    auto problem = [&](const std::string& what) { wrong += (wrong.empty() ? "" : "; ") + what; };
    Log log;
    log.setEchoLevel(LogLevel::Silent);
    // Opening is part of the test: whatever recovery the files need happens here, on the real
    // files, with no disk watching any more.
    auto store = SqlitePreferenceStore::open(dir, log);
    if (!store->persistent()) problem("the store cannot save: " + (log.lines().empty() ? "" : log.lines().back()));
    // The damaged start is exempt because there setting the file aside is what should happen.
    if (start != SessionStart::DamagedStore && anyMovedAside(dir)) problem("the store was set aside as damaged");
    for (const std::vector<char>& bytes : s.keep)
        if (!anyFileHolds(dir, bytes)) problem("a file of " + std::to_string(bytes.size()) + " bytes kept from before is gone");

    // Exactly what some step from the last acknowledged one to the one cut short left.
    const Held got = Held::of(store->contents());
    // -2 means no match yet, as -1 already means the contents before the first step.
    int matched = -2;
    // Newest first, so of two steps that leave the same contents, such as a set and a Reopen after
    // it, the later is taken. With step 4 acknowledged and step 6 begun, the order is 6, 5, 4;
    // anything older would be a loss.
    for (int i = p.attempted; i >= p.acknowledged && matched == -2; --i) {
        const Held& want = i < 0 ? s.held : p.after[static_cast<size_t>(i)];
        if (got == want) matched = i;
    }
    if (matched == -2) {
        const Held& want = p.acknowledged < 0 ? s.held : p.after[static_cast<size_t>(p.acknowledged)];
        problem("holds what no step left (against the last acknowledged, step " + std::to_string(p.acknowledged + 1) +
                ": " + difference(got, want) + ")");
        // The checks below depend on which step matched, so they cannot go on without one.
        return wrong;
    }
    if (p.codeStep >= 0) {
        // True from the code's step up to, not including, the undo's. In the new player's script
        // these are steps 15 and 22, so a match on 15 to 21 means the code is in force.
        const bool codeTaken = matched >= p.codeStep && (p.undoStep < 0 || matched < p.undoStep);
        if (codeTaken) {
            // The undo is really carried out, which replaces the contents; `got` was read before
            // this for that reason.
            std::string error;
            if (!store->hasSetAside()) problem("the code was taken in but the undo copy is gone");
            else if (!store->restoreSetAside(error)) problem("the undo fails: " + error);
            else if (Held::of(store->contents()) != p.beforeCode)
                problem("the undo brings back the wrong progress: " + difference(Held::of(store->contents()), p.beforeCode));
        } else if (matched < p.codeStep && store->hasSetAside()) {
            problem("an undo copy is offered for a code that was never taken in");
        } else if (p.undoStep >= 0 && p.acknowledged >= p.undoStep && store->hasSetAside()) {
            // Only an acknowledged undo must have spent its copy. If the power went during the
            // undo, a copy still there is accepted.
            problem("the undo copy, spent by an acknowledged undo, is back");
        }
    }
    // Comes last because it changes the contents. It shows that the store can still save, not
    // merely be read.
    store->setInt("AfterTheLightsCameBack", 1);
    if (store->unsaved() != 0) problem("a set after the cut is not saved");
    return wrong;
}

using Cut = PowerCutDisk::Cut;

std::string nameOf(int at, const Cut& c) {
    std::string how;
    if (c.bytes == Cut::Bytes::Random) how = "seed " + std::to_string(c.seed);
    else if (c.bytes == Cut::Bytes::All) how = "everything kept";
    else how = "names of " + std::to_string(c.names) + " changes kept, no unsynced bytes";
    return (at == 0 ? std::string("after the end") : "at sync " + std::to_string(at)) + " (" + how + ")";
}

// A folder for one cut, in memory where the system has a memory file system:
// the disk that matters is the PowerCutDisk's, and a real one's syncs and
// removals would be most of the sweep's time.
class CutFolder {
public:
    CutFolder() {
        std::error_code ec;
        // The folder must be writable as well as present; otherwise the system's temporary folder
        // serves.
        const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        std::string pattern = (base / "qw-power-cut-XXXXXX").string();
        // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for a power cut");
        path_ = pattern;
    }
    ~CutFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, perhaps while the other was still using
    // it.
    CutFolder(const CutFolder&) = delete;
    CutFolder& operator=(const CutFolder&) = delete;
    const std::string& path() const { return path_; }

    // The regular files of `from`, with their permissions.
    void copyFrom(const std::string& from) const {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(from, ec)) {
            if (!entry.is_regular_file(ec)) continue;
            const std::string to = path_ + "/" + entry.path().filename().string();
            // The bytes go in before the permissions: a file already made 0444 would refuse an
            // ordinary user's write.
            writeBytes(to, readBytes(entry.path().string()));
            ::chmod(to.c_str(), static_cast<mode_t>(entry.status(ec).permissions()));
        }
    }

private:
    std::string path_;
};

PowerCutReport sweepHere(const PowerCutSweep& sweep) {
    PowerCutReport report;
    // Every cut starts from one copy of the same start.
    CutFolder start;
    const Start s = prepare(sweep.start, start.path());
    {
        CutFolder dir;
        dir.copyFrom(start.path());
        PowerCutDisk disk(dir.path());
        // No cut is set, so the session runs to its end and only the number of syncs is of
        // interest.
        play(sweep.start, dir.path(), s.held, disk);
        report.syncPoints = disk.syncs();
    }
    // One cut: false when it lost nothing.
    auto cutOnce = [&](int at, const Cut& c, int& nameChanges) {
        CutFolder dir;
        dir.copyFrom(start.path());
        Played p;
        PowerCutDisk::Restored restored;
        {
            PowerCutDisk disk(dir.path());
            // With `at` 0 no sync is chosen and the session plays out; cutNow then takes the power
            // after the store has closed.
            if (at > 0) disk.cutAtSync(at, c);
            p = play(sweep.start, dir.path(), s.held, disk);
            if (at == 0) disk.cutNow(c);
            // Called inside the block, so the folder holds what survived and the watching has
            // ended before the check opens the store.
            restored = disk.restore();
        }
        nameChanges = restored.nameChanges;
        ++report.cuts;
        // The index of the last acknowledged step becomes a count: -1 adds nothing.
        report.acknowledged += p.acknowledged + 1;
        const std::string wrong = checkAfterCut(sweep.start, dir.path(), s, p);
        if (!wrong.empty()) report.losses.push_back(nameOf(at, c) + ", " + restored.survived + ": " + wrong);
        if (std::getenv("QW_POWER_CUT_VERBOSE"))
            std::fprintf(stderr, "%s, %s; steps %d acknowledged, %d begun: %s\n", nameOf(at, c).c_str(),
                         restored.survived.c_str(), p.acknowledged + 1, p.attempted + 1, wrong.empty() ? "kept" : wrong.c_str());
    };
    for (int n = 1; n <= report.syncPoints + 1; ++n) {
        // The extra round stands for the cut after the end: with 40 syncs, n = 41 gives 0.
        const int at = n <= report.syncPoints ? n : 0;
        int changes = 0;
        // The first cut, with no name change kept, also reports how many there were, which sets
        // the loop's end: 3 changes make 4 cuts, m = 0 to 3.
        if (sweep.everyMomentOfNames)
            for (int m = 0; m == 0 || m <= changes; ++m) cutOnce(at, {m, Cut::Bytes::None, 0}, changes);
        if (sweep.everythingKept) cutOnce(at, {Cut::kAllNames, Cut::Bytes::All, 0}, changes);
        // The seed depends only on the round and i, so a reported loss can be replayed. Round 2
        // with i = 3 adds 15841 to firstSeed.
        for (int i = 0; i < sweep.seeds; ++i)
            cutOnce(at, {Cut::kRandomNames, Cut::Bytes::Random, sweep.firstSeed + static_cast<uint32_t>(n * 7919 + i)}, changes);
    }
    return report;
}

// The counts take the first line and each loss one line after it; parse relies on that layout.
std::string serialise(const PowerCutReport& r) {
    std::string out = std::to_string(r.syncPoints) + " " + std::to_string(r.cuts) + " " + std::to_string(r.acknowledged) + "\n";
    for (const std::string& loss : r.losses) out += loss + "\n";
    return out;
}

PowerCutReport parse(const std::string& text) {
    PowerCutReport r;
    std::istringstream in(text);
    // Text that does not start with three numbers, such as "no fork", becomes a loss, so a sweep
    // that never ran cannot pass for one without losses.
    if (!(in >> r.syncPoints >> r.cuts >> r.acknowledged)) {
        r.losses.push_back("the ordinary user's sweep died: " + text);
        return r;
    }
    std::string line;
    // Takes the rest of the counts' line, which would otherwise be read as an empty loss.
    std::getline(in, line);
    while (std::getline(in, line)) r.losses.push_back(line);
    return r;
}

// As root, in a child that has given up root: file permissions bind there.
PowerCutReport asOrdinaryUser(const std::function<PowerCutReport()>& body) {
    // Root ignores permission bits, so a 0444 file would be writable; any other user can run the
    // sweep in this process.
    if (::geteuid() != 0) return body();
    constexpr uid_t kNobody = 65534;
    int fds[2];
    if (::pipe(fds) != 0) return parse("no pipe");
    const pid_t pid = ::fork();
    if (pid < 0) return parse("no fork");
    if (pid == 0) {
        ::close(fds[0]);
        // The group goes first: once the user is changed, the process may no longer change its
        // group.
        const std::string result = (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) ? serialise(body()) : "cannot become nobody";
        for (size_t at = 0; at < result.size();) {
            const ssize_t n = ::write(fds[1], result.data() + at, result.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        // Skips the exit handlers and buffered output inherited from the parent, which will run
        // its own.
        _exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[4096];
    // Reads to the end before waiting: a child with more to say than the pipe holds would block in
    // write and never exit. The end comes only because the parent closed its own writing side.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that crashed may have sent part of a report; the signal is reported in its place.
    if (!WIFEXITED(status)) return parse("killed by signal " + std::to_string(WTERMSIG(status)));
    return parse(result);
}

}  // namespace

// Only the read-only start rests on file permissions, so only that one may need the child process.
PowerCutReport sweepPowerCuts(const PowerCutSweep& sweep) {
    if (sweep.start == SessionStart::ReadOnlyLeftovers) return asOrdinaryUser([&] { return sweepHere(sweep); });
    return sweepHere(sweep);
}

}  // namespace qw::test
