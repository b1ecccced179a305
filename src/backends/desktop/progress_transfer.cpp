/*
 * Moves saved progress between a data folder and a text file holding a transfer code. The
 * functions open the folder's preference store through openStore, print what went wrong to `err`
 * and return 1, or return 0 when done. Import is ordered so that nothing is written until the end:
 * the file is read and decoded first, then the store is opened and asked whether it can take a
 * replacement, then the player confirms. Undo hands the work to the store, which holds the
 * progress set aside.
 */
#include "backends/desktop/progress_transfer.h"

#include <cctype>
#include <iostream>

#include "backends/store/sqlite_store.h"
#include "game/transfer_code.h"
#include "platform/files.h"
#include "platform/prefs_keys.h"

namespace qw {

namespace {

// Null means the refusal is already printed, so a caller just returns 1. Echo is silenced before
// the store opens, so that what is logged while opening is not echoed among the player's messages.
// Callers declare the log ahead of the store, so the store is destroyed first.
std::unique_ptr<SqlitePreferenceStore> openStore(const std::string& dataDir, Log& log, std::ostream& err) {
    log.setEchoLevel(LogLevel::Silent);
    auto store = SqlitePreferenceStore::open(dataDir, log);
    if (store->refused()) {
        err << "quizzlewick: " << store->refusal() << "\n";
        return nullptr;
    }
    return store;
}

// Why a file cannot be the code, in a player's words.
std::string notACodeFile(const std::string& file, const FileText& text) {
    // The cases have no default, so a new FileError has to be given its words here by hand.
    switch (text.error) {
        case FileError::None: break;
        case FileError::Missing: return "there is no file " + file;
        case FileError::NotRegular: {
            std::string what = text.why;  // "is a FIFO, not a regular file"
            // Cuts the tail so the sentence does not say "not a" twice: "is a FIFO, not a regular
            // file" becomes "is a FIFO", and the player reads "x is a FIFO, not a code file".
            if (const size_t tail = what.find(", not a regular file"); tail != std::string::npos) what.resize(tail);
            return file + " " + what + ", not a code file";
        }
        case FileError::TooLarge:
            return file + " " + text.why + ": a progress code is a few hundred characters, so it is not a code file";
        case FileError::ReadOnly: return file + " may not be read (" + text.why + ")";
        case FileError::NoRoom:
        case FileError::Exists:
        case FileError::Failed: return file + " cannot be read (" + text.why + ")";
    }
    return "";
}

// "yes", "YES", "y", with or without spaces around.
bool saysYes(std::string answer) {
    // Spaces are dropped wherever they stand, so " Yes " becomes "yes", while "yes please" becomes
    // "yesplease" and is refused. An empty answer counts as no.
    std::string word;
    for (char c : answer)
        if (!std::isspace(static_cast<unsigned char>(c))) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "yes" || word == "y";
}

}  // namespace

int exportProgress(const std::string& dataDir, const std::string& file, std::ostream& out, std::ostream& err) {
    Log log;
    auto store = openStore(dataDir, log, err);
    if (!store) return 1;
    const std::string code = encodeTransferCode(store->contents());
    // Whole or not at all: a full disk leaves no empty file, and an older code there stays as it was.
    if (const FileWrite w = writeFile(file, code + "\n", FileKind::ProgressCode); !w) {
        // A full disk gets plain words of its own; other failures pass on the writer's reason.
        err << "quizzlewick: cannot write the code to " << file << ": "
            << (w.error == FileError::NoRoom ? "there is no room on the disk" : w.reason()) << "\n";
        return 1;
    }
    out << code << "\n" << "The progress code (" << describeProgress(store->contents()) << ") is in " << file << "\n";
    return 0;
}

int importProgress(const std::string& dataDir, const std::string& file, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    // Read and decoded before the store is opened, so a bad file is refused without touching the
    // data folder.
    const FileText text = readFile(file, FileKind::ProgressCode);
    if (!text) {
        err << "quizzlewick: " << notACodeFile(file, text) << ". Nothing was changed.\n";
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
    // Asked only once it is known that the answer can be carried out.
    if (std::string why; !store->canReplaceContents(why)) {
        err << "quizzlewick: the code cannot be taken in here: " << why << ". Nothing was changed.\n";
        return 1;
    }
    // The prompt ends without a newline, so it is flushed by hand; otherwise the program could
    // wait in getline before the question is seen.
    out << "The code holds " << describeProgress(decoded.contents) << ".\n"
        << "It replaces the progress here (" << describeProgress(store->contents()) << "); the progress here is kept "
        << "aside and --undo-import brings it back once.\nType yes to go on: " << std::flush;
    std::string answer;
    // At end of input the answer stays empty, which saysYes takes as no.
    std::getline(in, answer);
    if (!saysYes(answer)) {
        out << "Nothing was changed.\n";
        return 1;
    }
    std::string error;
    if (!store->replaceContents(decoded.contents, error)) {
        err << "quizzlewick: the code cannot be taken in: " << error << ". Nothing was changed.\n";
        return 1;
    }
    // Described from the store, not from the decoded code, so the player reads what is now held.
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
