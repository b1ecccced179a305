// A test VFS over the default one, made the default while it lives, so the
// store under test uses it unchanged. It counts writes and syncs, fails
// chosen writes or every -shm mapping the way a full or failing disk does,
// and simulates a power loss at a chosen sync: every write made since each
// file's last sync is undone (or, torn, the last of them half kept), and from
// then on every operation fails, as on a machine that has gone dark.
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace qw::test {

class FaultVfs {
public:
    enum class PowerLoss { Drop, Tear };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Writes number `first` (counting from 1) to first + count - 1 fail with
    // `code` (SQLITE_FULL, SQLITE_IOERR_WRITE) and errno `sysErrno`.
    void failWrites(int first, int count, int code, int sysErrno);
    // Every mapping of a -shm fails, as SQLite's does when the disk is full.
    void failShm(bool on) { failShm_ = on; }
    // The power goes at sync number `k` (counting from 1), before it is done.
    void powerLossAtSync(int k, PowerLoss mode) {
        lossAt_ = k;
        lossMode_ = mode;
    }

    int writes() const { return writes_; }
    int syncs() const { return syncs_; }
    int failedWrites() const { return failed_; }
    bool poweredOff() const { return off_; }

    // For the file methods.
    struct File;
    int onWrite(File& f, const void* data, int amount, sqlite3_int64 offset);
    int onSync(File& f, int flags);
    bool off() const { return off_; }
    bool shmFails() const { return failShm_; }
    int lastErrno() const { return lastErrno_; }
    void noteFault(int sysErrno) { lastErrno_ = sysErrno; }
    void remember(const std::string& path);
    void forget(const std::string& path) { durable_.erase(path); }
    sqlite3_vfs* real() const { return real_; }

private:
    void cutPower();

    struct Durable {
        bool existed = false;     // on disk and synced, as far as we know
        std::vector<char> image;  // the content as of the last sync
    };
    struct LastWrite {
        std::string path;
        sqlite3_int64 offset = 0;
        std::vector<char> data;
    };

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    std::map<std::string, Durable> durable_;
    LastWrite last_;
    int writes_ = 0, syncs_ = 0, failed_ = 0;
    int failFirst_ = 0, failCount_ = 0, failCode_ = SQLITE_OK, failErrno_ = 0;
    bool failShm_ = false;
    int lossAt_ = 0;
    PowerLoss lossMode_ = PowerLoss::Drop;
    bool off_ = false;
    int lastErrno_ = 0;
};

}  // namespace qw::test
