/*
 * Runs the export, import and undo of saved progress as commands that talk through the given
 * streams and return an exit code. Each opens the store through openStore and gives up with 1 if
 * it is refused. Import decodes the code before it opens the store and asks before it replaces
 * anything, so a bad code or a wrong answer ends the run before any replacement starts.
 */
#include "backends/desktop/progress_transfer.h"

#include <fstream>
#include <iostream>

#include "backends/store/sqlite_store.h"
#include "engine/file_text.h"
#include "game/transfer_code.h"
#include "platform/prefs_keys.h"

namespace qw {

namespace {

// Null means the store was refused and the reason is already on err, so callers just return 1. The
// log's echo is silenced first to keep log lines from mixing with these messages.
std::unique_ptr<SqlitePreferenceStore> openStore(const std::string& dataDir, Log& log, std::ostream& err) {
    log.setEchoLevel(LogLevel::Silent);
    auto store = SqlitePreferenceStore::open(dataDir, log);
    if (store->refused()) {
        err << "quizzlewick: " << store->refusal() << "\n";
        return nullptr;
    }
    return store;
}

}  // namespace

int exportProgress(const std::string& dataDir, const std::string& file, std::ostream& out, std::ostream& err) {
    Log log;
    auto store = openStore(dataDir, log, err);
    if (!store) return 1;
    const std::string code = encodeTransferCode(store->contents());
    std::ofstream f(file, std::ios::trunc);
    f << code << "\n";
    // Closing flushes, so a full disk shows in the check below and the code is announced only once
    // it has been written out.
    f.close();
    if (!f) {
        err << "quizzlewick: cannot write the code to " << file << "\n";
        return 1;
    }
    out << code << "\n" << "The progress code (" << describeProgress(store->contents()) << ") is in " << file << "\n";
    return 0;
}

int importProgress(const std::string& dataDir, const std::string& file, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    const FileText text = readRegularFile(file);
    if (!text) {
        err << "quizzlewick: " << file << ": the code cannot be read\n";
        return 1;
    }
    const TransferDecode decoded = decodeTransferCode(text.text);
    if (!decoded.ok) {
        err << "quizzlewick: " << file << ": " << decoded.error << " Nothing was changed.\n";
        return 1;
    }
    Log log;
    auto store = openStore(dataDir, log, err);
    if (!store) return 1;
    out << "The code holds " << describeProgress(decoded.contents) << ".\n"
        << "It replaces the progress here (" << describeProgress(store->contents()) << "); the progress here is kept "
        << "aside and --undo-import brings it back once.\nType yes to go on: " << std::flush;
    // Only the exact line yes goes on: Yes, a trailing space or the end of input, which leaves
    // answer empty, all count as no.
    std::string answer;
    std::getline(in, answer);
    if (answer != "yes") {
        out << "Nothing was changed.\n";
        return 1;
    }
    std::string error;
    if (!store->replaceContents(decoded.contents, error)) {
        err << "quizzlewick: " << error << "\n";
        return 1;
    }
    out << "Done: " << describeProgress(store->contents()) << ".\n";
    return 0;
}

int undoImport(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    Log log;
    auto store = openStore(dataDir, log, err);
    if (!store) return 1;
    std::string error;
    if (!store->restoreSetAside(error)) {
        err << "quizzlewick: " << error << "; nothing was changed\n";
        return 1;
    }
    out << "The progress from before the code is back: " << describeProgress(store->contents()) << ".\n";
    return 0;
}

}  // namespace qw
