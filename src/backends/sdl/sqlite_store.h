// The desktop preference store: one SQLite file, <dir>/prefs.sqlite3, where
// every set is its own durable commit and reads come from a copy in memory
// (the game process owns the file). A damaged store is moved aside, never
// overwritten; when nothing can be written the values live in memory only.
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
    static constexpr int kSchemaVersion = 1;  // PRAGMA user_version of the file
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens (creating the folder and file if needed) <dir>/prefs.sqlite3.
    // Never fails: a damaged file is moved aside with one error line and an
    // unwritable folder gives an in-memory store with one error line.
    static std::unique_ptr<SqlitePreferenceStore> open(const std::string& dir, Log& log);

    SqlitePreferenceStore(PassKey, Log& log, std::string path);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int getInt(const std::string& key, int defaultValue) override;
    void setInt(const std::string& key, int value) override;
    std::string getString(const std::string& key, const std::string& defaultValue) override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) override;

    // False for the in-memory fallback: nothing set now survives the run.
    bool persistent() const { return persistent_; }
    const std::string& path() const { return path_; }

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

    void close();
    bool openDurable(std::string& whyNot);
    void openInMemory(bool copyFromFile);
    bool createSchemaAndStatements(std::string& whyNot);
    bool loadValues(sqlite3* db);
    void set(const std::string& key, Value value);
    bool write(const std::string& key, const Value& value);
    bool writePending();
    void reportWriteFailure();

    Log& log_;
    std::string path_;
    bool persistent_ = false;
    bool failing_ = false;  // inside a run of failed writes; reported once
    std::map<std::string, Value> values_;   // everything in the store, as read at open and set since
    std::map<std::string, Value> pending_;  // sets whose commit failed; each later set retries them
    // Declared after the connection so they are finalised before it closes.
    Db db_;
    Stmt upsert_, begin_, commit_, rollback_;
};

}  // namespace qw
