/*
 * Stands in as SQLite's default VFS in front of the one that was default before, so that chosen
 * writes fail, shared memory fails or the power goes at a chosen sync. Open files carry the real
 * handle behind their own; reads, locks and lookups pass straight to it, while writes and syncs go
 * through onWrite and onSync, which count them. Each file's bytes as of its last sync are kept,
 * and cutPower puts them back on disk. Connections must be closed before the FaultVfs is
 * destroyed, since SQLite keeps pointers into it.
 */
#include "backends/store/fault_vfs.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qw::test {

// SQLite allocates this as raw memory of szOsFile bytes, so no constructor or destructor runs by
// itself. `base` has to stay the first member, because SQLite's sqlite3_file pointer is cast
// straight to File; `real` points just past this struct in the same block.
struct FaultVfs::File {
    sqlite3_file base;
    sqlite3_file* real;
    FaultVfs* vfs;
    std::string path;
};

namespace {

using File = FaultVfs::File;

File& of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return of(f).real; }
// True once the power is cut: calls that need the disk then fail with their own I/O error code.
bool dark(sqlite3_file* f) { return of(f).vfs->off(); }

std::vector<char> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's content through its own handle: opening another descriptor
// and closing it would drop the process's POSIX locks on the file.
std::vector<char> readThrough(sqlite3_file* f) {
    // Called with the real handle, so the power check in xFileSize and xRead above is bypassed. An
    // empty file and a failed read both give an empty vector.
    sqlite3_int64 size = 0;
    if (f->pMethods->xFileSize(f, &size) != SQLITE_OK || size <= 0) return {};
    std::vector<char> bytes(static_cast<size_t>(size));
    if (f->pMethods->xRead(f, bytes.data(), static_cast<int>(size), 0) != SQLITE_OK) return {};
    return bytes;
}

// The path was built by placement new in SQLite's memory, so its destructor is run by hand; SQLite
// frees the block itself. Closing works after a power cut too, so descriptors are not leaked.
int xClose(sqlite3_file* f) {
    const int rc = real(f)->pMethods->xClose(real(f));
    of(f).path.~basic_string();
    return rc;
}
int xRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    if (dark(f)) return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int xWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return of(f).vfs->onWrite(of(f), data, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (dark(f)) return SQLITE_IOERR_TRUNCATE;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) { return of(f).vfs->onSync(of(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    if (dark(f)) return SQLITE_IOERR_FSTAT;
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level) {
    if (dark(f)) return SQLITE_IOERR_LOCK;
    return real(f)->pMethods->xLock(real(f), level);
}
// Goes through even when the power is off, so a connection can still let go of its locks and
// close.
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
    if (dark(f)) return SQLITE_IOERR_CHECKRESERVEDLOCK;
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    if (dark(f)) return SQLITE_IOERR_SHMMAP;
    if (of(f).vfs->shmFails()) {
        of(f).vfs->noteFault(ENOSPC);
        return SQLITE_IOERR_SHMSIZE;
    }
    return real(f)->pMethods->xShmMap(real(f), page, pageSize, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // After a power cut only taking a lock fails; a call with the unlock flag still reaches the
    // real file.
    if (dark(f) && (flags & SQLITE_SHM_LOCK)) return SQLITE_IOERR_SHMLOCK;
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }

// Version 2 brings the shared-memory methods that WAL mode needs. The two nulls are the version 3
// memory-mapping calls, which SQLite does not make at this version, so reads of file content come
// through xRead.
const sqlite3_io_methods kMethods = {
    2,           xClose,   xRead,        xWrite,     xTruncate,       xSync,     xFileSize, xLock, xUnlock,
    xCheckReservedLock,    xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier,
    xShmUnmap,   nullptr,  nullptr,
};

FaultVfs& self(sqlite3_vfs* vfs) { return *static_cast<FaultVfs*>(vfs->pAppData); }

int vOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FaultVfs& v = self(vfs);
    File& f = of(file);
    // SQLite calls xClose after a failed open only if pMethods is set, so it stays null until
    // everything has succeeded.
    f.base.pMethods = nullptr;
    if (v.off()) return SQLITE_CANTOPEN;
    f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
    f.vfs = &v;
    new (&f.path) std::string(name ? name : "");
    // Must come before the real open, which may create the file and make a new one look as if it
    // had existed. Temporary files have no name and are not remembered.
    if (name) v.remember(name);
    const int rc = v.real()->xOpen(v.real(), name, f.real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // The real VFS may set its methods even when its open fails. SQLite sees only the null in
        // `base`, so the inner handle has to be closed here.
        if (f.real->pMethods) f.real->pMethods->xClose(f.real);
        f.path.~basic_string();
        return rc;
    }
    f.base.pMethods = &kMethods;
    return SQLITE_OK;
}
int vDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    if (self(vfs).off()) return SQLITE_IOERR_DELETE;
    self(vfs).forget(name);
    return self(vfs).real()->xDelete(self(vfs).real(), name, syncDir);
}
int vAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return self(vfs).real()->xAccess(self(vfs).real(), name, flags, out);
}
int vFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return self(vfs).real()->xFullPathname(self(vfs).real(), name, n, out);
}
void* vDlOpen(sqlite3_vfs* vfs, const char* name) { return self(vfs).real()->xDlOpen(self(vfs).real(), name); }
void vDlError(sqlite3_vfs* vfs, int n, char* out) { self(vfs).real()->xDlError(self(vfs).real(), n, out); }
void (*vDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return self(vfs).real()->xDlSym(self(vfs).real(), handle, symbol);
}
void vDlClose(sqlite3_vfs* vfs, void* handle) { self(vfs).real()->xDlClose(self(vfs).real(), handle); }
int vRandomness(sqlite3_vfs* vfs, int n, char* out) { return self(vfs).real()->xRandomness(self(vfs).real(), n, out); }
int vSleep(sqlite3_vfs* vfs, int us) { return self(vfs).real()->xSleep(self(vfs).real(), us); }
int vCurrentTime(sqlite3_vfs* vfs, double* out) { return self(vfs).real()->xCurrentTime(self(vfs).real(), out); }
int vGetLastError(sqlite3_vfs* vfs, int n, char* out) {
    // An errno recorded by an injected fault goes before whatever the real VFS would report.
    if (self(vfs).lastErrno() != 0) return self(vfs).lastErrno();
    return self(vfs).real()->xGetLastError(self(vfs).real(), n, out);
}
int vCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return self(vfs).real()->xCurrentTimeInt64(self(vfs).real(), out);
}

}  // namespace

FaultVfs::FaultVfs() : real_(sqlite3_vfs_find(nullptr)) {
    vfs_.iVersion = 2;
    // Room for both structs: if File took 64 bytes and the real file 120, SQLite would allocate
    // 184 and the real one would start at byte 64.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "qw-fault";
    vfs_.pAppData = this;
    vfs_.xOpen = vOpen;
    vfs_.xDelete = vDelete;
    vfs_.xAccess = vAccess;
    vfs_.xFullPathname = vFullPathname;
    vfs_.xDlOpen = vDlOpen;
    vfs_.xDlError = vDlError;
    vfs_.xDlSym = vDlSym;
    vfs_.xDlClose = vDlClose;
    vfs_.xRandomness = vRandomness;
    vfs_.xSleep = vSleep;
    vfs_.xCurrentTime = vCurrentTime;
    vfs_.xGetLastError = vGetLastError;
    vfs_.xCurrentTimeInt64 = vCurrentTimeInt64;
    // The 1 makes this the default, so code that opens a database without naming a VFS gets it.
    // The real one was looked up first, in the initializer, or the lookup would find this one.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
}

// `first` is compared with the running count of writes, which is not reset here. With first 3 and
// count 2, writes 3 and 4 fail and write 5 succeeds; a count of 0 turns failures off.
void FaultVfs::failWrites(int first, int count, int code, int sysErrno) {
    failFirst_ = first;
    failCount_ = count;
    failCode_ = code;
    failErrno_ = sysErrno;
}

void FaultVfs::remember(const std::string& path) {
    // Opening again must not replace the last synced image with unsynced content. It also avoids a
    // second readWhole, whose closing descriptor would drop locks held on the file.
    if (durable_.count(path)) return;
    Durable d;
    std::error_code ec;
    d.existed = std::filesystem::exists(path, ec);
    if (d.existed) d.image = readWhole(path);
    durable_.emplace(path, std::move(d));
}

int FaultVfs::onWrite(File& f, const void* data, int amount, sqlite3_int64 offset) {
    if (off_) return SQLITE_IOERR_WRITE;
    // Failed writes count as well, so a retry moves on through the failing range.
    ++writes_;
    if (failCount_ > 0 && writes_ >= failFirst_ && writes_ < failFirst_ + failCount_) {
        ++failed_;
        lastErrno_ = failErrno_;
        return failCode_;
    }
    const auto* bytes = static_cast<const char*>(data);
    // Copied because SQLite's buffer is only good during the call. Just the latest write is kept,
    // whichever file it went to.
    last_ = {f.path, offset, std::vector<char>(bytes, bytes + amount)};
    return f.real->pMethods->xWrite(f.real, data, amount, offset);
}

int FaultVfs::onSync(File& f, int flags) {
    if (off_) return SQLITE_IOERR_FSYNC;
    ++syncs_;
    // The cut comes before the real sync, so this sync saves nothing: with lossAt_ at 3, the disk
    // keeps what the second sync left.
    if (syncs_ == lossAt_) {
        cutPower();
        return SQLITE_IOERR_FSYNC;
    }
    const int rc = f.real->pMethods->xSync(f.real, flags);
    if (rc == SQLITE_OK) {
        // A write that has been synced can no longer be torn.
        if (last_.path == f.path) last_ = {};
        Durable& d = durable_[f.path];
        d.existed = true;
        d.image = readThrough(f.real);
    }
    return rc;
}

void FaultVfs::cutPower() {
    off_ = true;
    // What the disk holds once the machine is back: each file as of its last
    // sync; a file never synced may not be there at all.
    for (const auto& [path, d] : durable_) {
        std::error_code ec;
        if (!d.existed) {
            std::filesystem::remove(path, ec);
            continue;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(d.image.data(), static_cast<std::streamsize>(d.image.size()));
    }
    // Done after the files are put back, or the restored image would overwrite the torn part.
    // O_CREAT is needed as a never-synced file was just removed. A 4096-byte write at offset 8192
    // leaves its first 2048 bytes there.
    if (lossMode_ == PowerLoss::Tear && !last_.data.empty()) {
        // Half of the last write reached the platter before the lights went out.
        const int fd = ::open(last_.path.c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd >= 0) {
            const size_t half = last_.data.size() / 2;
            [[maybe_unused]] const ssize_t n = ::pwrite(fd, last_.data.data(), half, static_cast<off_t>(last_.offset));
            ::close(fd);
        }
    }
    // The shared-memory index lives in RAM: gone with the power.
    for (const auto& [path, d] : durable_) {
        std::error_code ec;
        // "a.db-wal" loses its last four characters and becomes "a.db-shm". SQLite does not open
        // that file through xOpen, so it has no entry of its own here; the next open rebuilds the
        // index from the log.
        if (path.size() > 4 && path.ends_with("-wal")) std::filesystem::remove(path.substr(0, path.size() - 4) + "-shm", ec);
    }
}

}  // namespace qw::test
