// The desktop preference store: one SQLite file, <dir>/prefs.sqlite3, where
// every set is its own durable commit and reads come from a copy in memory.
// One game owns the folder at a time (an advisory lock on <dir>/prefs.lock).
// Only SQLite's verdict of damage moves a file aside; any other trouble keeps
// the file as it is, reads what it can and keeps changes in memory, retrying
// them on each set and once more when the store closes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/log.h"
#include "platform/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qw {

class SqlitePreferenceStore : public PreferenceStore {
    struct PassKey {};

public:
    // PRAGMA user_version of the file. 1: the prefs table; 2: and the solved
    // table, when each puzzle was first solved and with how many hints.
    static constexpr int kSchemaVersion = 2;
    static constexpr const char* kFileName = "prefs.sqlite3";
    static constexpr const char* kLockName = "prefs.lock";

    // Opens (creating the folder and file if needed) <dir>/prefs.sqlite3.
    // Never fails: see refused() for a folder another game holds, and
    // saveTrouble() for a store that cannot be written just now.
    static std::unique_ptr<SqlitePreferenceStore> open(const std::string& dir, Log& log);

    SqlitePreferenceStore(PassKey, Log& log, std::string dir);
    // Tries once more to save what is kept in memory; says what is lost if it cannot.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int getInt(const std::string& key, int defaultValue) override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key, const std::string& defaultValue) override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) override;
    SaveTrouble saveTrouble() const override { return trouble_; }
    void recordSolve(const SolveRecord& record) override;
    std::vector<SolveRecord> solveRecords() override;
    StoreContents contents() override;
    // The store as it was is kept in <dir>/prefs.sqlite3.before-code, one
    // deep; the copy is replaced only once the new progress is saved.
    bool canReplaceContents(std::string& why) override;
    bool replaceContents(const StoreContents& contents, std::string& error) override;
    bool hasSetAside() override;
    bool restoreSetAside(std::string& error) override;
    static constexpr const char* kSetAsideSuffix = ".before-code";

    // Another game holds the folder: nothing was read or touched, and the
    // runtime should say refusal() and stop.
    bool refused() const { return refused_; }
    const std::string& refusal() const { return refusal_; }
    // False while sets are kept in memory only.
    bool persistent() const { return trouble_ == SaveTrouble::None && !refused_; }
    // Sets made in this run that are not yet in the file.
    size_t unsaved() const { return pending_.size() + pendingSolves_.size(); }
    // Tries to save what is kept in memory; true when nothing is left unsaved.
    bool flush();
    const std::string& path() const { return path_; }

    struct Outcome;  // what an opening step found

private:
    // monostate: a row of neither kind, which hasKey sees but no typed read does.
    using Value = std::variant<std::monostate, int, std::string>;
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

    enum class Lock { Held, Taken, Unavailable };  // Taken: by another game
    Lock lockFolder();
    // Retries the lock of a store that could not have it at the start.
    bool haveLock();
    void start();
    // The copy of an import that a crash left half done becomes the undo copy
    // if the import was saved, and goes if it was not.
    void settleInterruptedImport();
    // The steps of opening for writing: connect, verify, migrate, prepare.
    Outcome openForWriting();
    Outcome connect();
    Outcome migrate();
    Outcome prepareStatements();
    // Reads what it can without writing anything (not even a -shm).
    bool readOnlyLoad(std::string& how);
    bool loadValues(sqlite3* db, std::map<std::string, Value>& into);
    bool loadSolves(sqlite3* db, std::map<int, SolveRecord>& into);
    void close();
    bool reopen();
    void set(const std::string& key, Value value);
    int write(const std::string& key, const Value& value);
    int writeSolve(const SolveRecord& record);
    Outcome writePending();
    // Everything in the file becomes `contents`, in one transaction.
    bool writeContents(const StoreContents& contents, std::string& error);
    // What a copy of the store holds (the undo copy); false when it cannot be read.
    bool readCopy(const std::string& file, StoreContents& out);
    void noteTrouble(SaveTrouble trouble, const std::string& why);

    Log& log_;
    std::string dir_, path_;
    int lockFd_ = -1;
    SaveTrouble lockTrouble_ = SaveTrouble::None;  // why the folder could not be locked
    std::string lockWhy_;
    bool refused_ = false;
    std::string refusal_;
    SaveTrouble trouble_ = SaveTrouble::None;
    bool reported_ = false;  // the current run of failures has had its line
    std::map<std::string, Value> values_;   // everything in the store, as read at open and set since
    std::map<std::string, Value> pending_;  // sets not yet committed; each later set retries them
    std::map<int, SolveRecord> pendingSolves_;  // records not yet committed, likewise
    // Declared after the connection so they are finalised before it closes.
    Db db_;
    Stmt upsert_, insertSolve_, begin_, commit_, rollback_;
};

}  // namespace qw
