// [SECTION] The real calls   [SECTION] What the disk holds   [SECTION] The calls, watched
//
// Pitfalls: nothing here may call a taken-over call while the state's lock is
// held (the call would come back here): the real ones are reached through
// dlsym, and a folder is listed with opendir and fstatat, which are not taken
// over. A file's bytes are read at its sync through its own descriptor when
// it is readable: opening and closing another one would drop the process's
// POSIX locks on it, which SQLite's own locking rests on.
#include "backends/store/power_cut/power_cut_disk.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <stdexcept>

#include "backends/store/power_cut/power_cut_hooks.h"

namespace qw::test {

namespace fs = std::filesystem;

// [SECTION] The real calls

namespace {

template <typename F>
F realCall(const char* name) {
    void* f = ::dlsym(RTLD_NEXT, name);
    if (!f) std::abort();  // a C library without the call: nothing here can work
    return reinterpret_cast<F>(f);
}

struct Real {
    int (*openat)(int, const char*, int, ...) = realCall<int (*)(int, const char*, int, ...)>("openat");
    int (*close)(int) = realCall<int (*)(int)>("close");
    ssize_t (*write)(int, const void*, size_t) = realCall<ssize_t (*)(int, const void*, size_t)>("write");
    ssize_t (*pwrite)(int, const void*, size_t, off_t) = realCall<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    int (*ftruncate)(int, off_t) = realCall<int (*)(int, off_t)>("ftruncate64");
    int (*truncate)(const char*, off_t) = realCall<int (*)(const char*, off_t)>("truncate64");
    int (*fsync)(int) = realCall<int (*)(int)>("fsync");
    int (*fdatasync)(int) = realCall<int (*)(int)>("fdatasync");
    int (*renameat2)(int, const char*, int, const char*, unsigned) =
        realCall<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    int (*unlinkat)(int, const char*, int) = realCall<int (*)(int, const char*, int)>("unlinkat");
    int (*remove)(const char*) = realCall<int (*)(const char*)>("remove");
    int (*linkat)(int, const char*, int, const char*, int) =
        realCall<int (*)(int, const char*, int, const char*, int)>("linkat");
};

const Real& real() {
    static const Real calls;
    return calls;
}

constexpr size_t kSector = 512;

}  // namespace

// [SECTION] What the disk holds

struct PowerCutDisk::State {
    struct Change {
        bool truncate = false;
        off_t at = 0;  // where the bytes go, or the size cut to
        std::vector<char> bytes;
    };
    struct File {
        std::vector<char> synced;  // the bytes as of its last sync (none for a new file)
        mode_t syncedMode = 0644, mode = 0644;
        std::vector<Change> since;  // written since, in order
    };
    using Names = std::map<std::string, int>;  // file name in the folder -> file
    static constexpr int kFolder = -2, kElsewhere = -1;

    std::string folder;
    std::vector<File> files;
    std::map<std::pair<dev_t, ino_t>, int> byInode;
    std::map<int, int> byDescriptor;  // -> a file, kFolder or kElsewhere
    Names syncedNames;
    std::vector<Names> namesSince;  // the folder after each change of names since its last sync
    int syncs = 0, cutAt = 0;
    Cut cut;
    bool off = false;
    struct Left {
        std::string name;
        std::vector<char> bytes;
        mode_t mode;
    };
    std::vector<Left> disk;  // what the disk holds once the power went
    std::string survived;
    int nameChanges = 0;
    std::mutex lock;

    int fileFor(dev_t dev, ino_t ino, mode_t mode) {
        const auto key = std::make_pair(dev, ino);
        if (auto it = byInode.find(key); it != byInode.end()) return it->second;
        File f;
        f.syncedMode = f.mode = mode & 07777;
        files.push_back(std::move(f));
        byInode[key] = static_cast<int>(files.size()) - 1;
        return static_cast<int>(files.size()) - 1;
    }

    // The folder's regular files as they are named now.
    Names namesNow() {
        Names names;
        DIR* d = ::opendir(folder.c_str());
        if (!d) return names;
        std::map<std::pair<dev_t, ino_t>, int> seen;
        while (const dirent* e = ::readdir(d)) {
            struct stat st {};
            if (::fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
            const int id = fileFor(st.st_dev, st.st_ino, st.st_mode);
            files[id].mode = st.st_mode & 07777;
            names[e->d_name] = id;
            seen[{st.st_dev, st.st_ino}] = id;
        }
        ::closedir(d);
        // A file no name holds is gone (a descriptor still knows it): a new
        // file given its inode number is another file.
        byInode = std::move(seen);
        return names;
    }

    void namesChanged() { namesSince.push_back(namesNow()); }

    // "" for a path outside the folder, else its name in it ("." for the folder).
    std::string nameIn(int dir, const char* path) const {
        if (!path) return "";
        fs::path p(path);
        if (p.is_relative()) {
            std::string base;
            if (dir == cut::kHere) {
                char cwd[PATH_MAX];
                if (!::getcwd(cwd, sizeof cwd)) return "";
                base = cwd;
            } else {
                char link[PATH_MAX];
                const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(dir)).c_str(), link, sizeof link - 1);
                if (n <= 0) return "";
                base.assign(link, static_cast<size_t>(n));
            }
            p = fs::path(base) / p;
        }
        p = p.lexically_normal();
        std::string s = p.string();
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        if (s == folder) return ".";
        const fs::path parent = fs::path(s).parent_path();
        return parent.string() == folder ? fs::path(s).filename().string() : "";
    }

    // What a descriptor is to the disk, learnt at its first use when its
    // opening was not seen (the C library opens files for itself too).
    int kindOf(int fd) {
        if (auto it = byDescriptor.find(fd); it != byDescriptor.end()) return it->second;
        int kind = kElsewhere;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
        struct stat st {};
        if (n > 0 && ::fstat(fd, &st) == 0) {
            const std::string name = nameIn(cut::kHere, std::string(link, static_cast<size_t>(n)).c_str());
            if (name == ".") kind = kFolder;
            else if (!name.empty() && S_ISREG(st.st_mode)) kind = fileFor(st.st_dev, st.st_ino, st.st_mode);
        }
        byDescriptor[fd] = kind;
        return kind;
    }

    std::vector<char> contentOf(int fd) {
        int from = fd;
        const bool readable = (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_WRONLY;
        if (!readable) from = real().openat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY);
        std::vector<char> bytes;
        struct stat st {};
        if (from >= 0 && ::fstat(from, &st) == 0) {
            bytes.resize(static_cast<size_t>(st.st_size));
            size_t got = 0;
            while (got < bytes.size()) {
                const ssize_t n = ::pread(from, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
            bytes.resize(got);
        }
        if (!readable && from >= 0) real().close(from);
        return bytes;
    }

    void wrote(int file, off_t at, const void* data, size_t count) {
        const auto* bytes = static_cast<const char*>(data);
        files[file].since.push_back({false, at, std::vector<char>(bytes, bytes + count)});
    }

    // The power goes: works out what the disk holds from here on.
    void cutPower() {
        off = true;
        std::mt19937 random(cut.seed);
        auto keep = [&] {
            if (cut.bytes == Cut::Bytes::All) return true;
            return cut.bytes == Cut::Bytes::Random && (random() & 1) != 0;
        };
        // Names change in order: the disk has the names as of one moment
        // since the folder's last sync.
        const size_t made = namesSince.size();
        const size_t moment = cut.names == Cut::kRandomNames ? random() % (made + 1)
                                                             : std::min(made, static_cast<size_t>(std::max(cut.names, 0)));
        const Names& names = moment == 0 ? syncedNames : namesSince[moment - 1];
        int sectors = 0, kept = 0;
        for (const auto& [name, id] : names) {
            const File& f = files[id];
            std::vector<char> bytes = f.synced;
            bool changed = false;
            for (const Change& c : f.since) {
                if (c.truncate) {
                    ++sectors;
                    if (keep()) ++kept, changed = true, bytes.resize(static_cast<size_t>(c.at));
                    continue;
                }
                // Sector by sector: a write the power cut short is kept in part.
                for (size_t from = 0; from < c.bytes.size();) {
                    const size_t at = static_cast<size_t>(c.at) + from;
                    const size_t to = std::min(c.bytes.size(), from + (kSector - at % kSector));
                    ++sectors;
                    if (keep()) {
                        ++kept;
                        changed = true;
                        if (bytes.size() < at + (to - from)) bytes.resize(at + (to - from));
                        std::copy(c.bytes.begin() + static_cast<long>(from), c.bytes.begin() + static_cast<long>(to),
                                  bytes.begin() + static_cast<long>(at));
                    }
                    from = to;
                }
            }
            // A change of permissions goes with the file's own writes.
            disk.push_back({name, std::move(bytes), changed || cut.bytes == Cut::Bytes::All ? f.mode : f.syncedMode});
        }
        nameChanges = static_cast<int>(made);
        survived = "names as of " + std::to_string(moment) + " of " + std::to_string(made) +
                   " changes since the folder's sync, " + std::to_string(kept) + " of " + std::to_string(sectors) +
                   " unsynced sectors";
    }
};

namespace {

std::atomic<PowerCutDisk::State*> watching{nullptr};

}  // namespace

PowerCutDisk::PowerCutDisk(const std::string& folder) : state_(std::make_unique<State>()) {
    std::error_code ec;
    state_->folder = fs::canonical(folder, ec).string();
    if (ec) throw std::runtime_error("no folder " + folder + " to watch");
    state_->syncedNames = state_->namesNow();
    for (const auto& [name, id] : state_->syncedNames) {
        std::ifstream in(state_->folder + "/" + name, std::ios::binary);
        state_->files[id].synced.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    State* none = nullptr;
    if (!watching.compare_exchange_strong(none, state_.get())) throw std::logic_error("one PowerCutDisk at a time");
}

PowerCutDisk::~PowerCutDisk() {
    State* mine = state_.get();
    watching.compare_exchange_strong(mine, nullptr);
    // A call running now holds the lock; it must end before the state goes.
    std::lock_guard<std::mutex> hold(state_->lock);
}

void PowerCutDisk::cutAtSync(int k, const Cut& cut) {
    std::lock_guard<std::mutex> hold(state_->lock);
    state_->cutAt = k;
    state_->cut = cut;
}

void PowerCutDisk::cutNow(const Cut& cut) {
    std::lock_guard<std::mutex> hold(state_->lock);
    if (state_->off) return;
    state_->cut = cut;
    state_->cutPower();
}

bool PowerCutDisk::poweredOff() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->off;
}

int PowerCutDisk::syncs() const {
    std::lock_guard<std::mutex> hold(state_->lock);
    return state_->syncs;
}

PowerCutDisk::Restored PowerCutDisk::restore() {
    State* mine = state_.get();
    watching.compare_exchange_strong(mine, nullptr);
    std::lock_guard<std::mutex> hold(state_->lock);
    if (!state_->off) return {"the power never went", 0};
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(state_->folder, ec))
        if (entry.is_regular_file(ec) && !entry.is_symlink(ec)) fs::remove(entry.path(), ec);
    for (const State::Left& file : state_->disk) {
        const std::string path = state_->folder + "/" + file.name;
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        }
        ::chmod(path.c_str(), file.mode);
    }
    return {state_->survived, state_->nameChanges};
}

// [SECTION] The calls, watched

namespace cut {

namespace {

// The state to note a call in, locked; none when no disk watches.
class Watch {
public:
    Watch() : state_(watching.load()) {
        if (state_) held_ = std::unique_lock<std::mutex>(state_->lock);
        // Stopped watching while this waited.
        if (state_ && watching.load() != state_) state_ = nullptr;
    }
    PowerCutDisk::State* operator->() const { return state_; }
    explicit operator bool() const { return state_ != nullptr; }

private:
    PowerCutDisk::State* state_;
    std::unique_lock<std::mutex> held_;
};

int dark(int error = EIO) {
    errno = error;
    return -1;
}

}  // namespace

bool needsMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

int open(int dir, const char* path, int flags, mode_t mode) {
    Watch w;
    const std::string name = w ? w->nameIn(dir, path) : "";
    if (name.empty()) return real().openat(dir, path, flags, mode);
    if (w->off) return dark();
    struct stat before {};
    const bool existed = ::fstatat(dir, path, &before, AT_SYMLINK_NOFOLLOW) == 0;
    const int fd = real().openat(dir, path, flags, mode);
    if (fd < 0) return fd;
    const int saved = errno;
    struct stat st {};
    if (name == ".") {
        w->byDescriptor[fd] = PowerCutDisk::State::kFolder;
    } else if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (!existed) w->namesChanged();
        const int id = w->fileFor(st.st_dev, st.st_ino, st.st_mode);
        w->byDescriptor[fd] = id;
        if (existed && (flags & O_TRUNC) && before.st_size > 0) w->files[id].since.push_back({true, 0, {}});
    } else {
        w->byDescriptor[fd] = PowerCutDisk::State::kElsewhere;
    }
    errno = saved;
    return fd;
}

int close(int fd) {
    if (Watch w; w) w->byDescriptor.erase(fd);
    return real().close(fd);
}

ssize_t write(int fd, const void* data, size_t count) {
    Watch w;
    const int file = w ? w->kindOf(fd) : PowerCutDisk::State::kElsewhere;
    if (file < 0) return real().write(fd, data, count);
    if (w->off) return dark();
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (::fcntl(fd, F_GETFL) & O_APPEND) {
        struct stat st {};
        at = ::fstat(fd, &st) == 0 ? st.st_size : at;
    }
    const ssize_t n = real().write(fd, data, count);
    if (n > 0 && at >= 0) w->wrote(file, at, data, static_cast<size_t>(n));
    return n;
}

ssize_t pwrite(int fd, const void* data, size_t count, off_t at) {
    Watch w;
    const int file = w ? w->kindOf(fd) : PowerCutDisk::State::kElsewhere;
    if (file < 0) return real().pwrite(fd, data, count, at);
    if (w->off) return dark();
    const ssize_t n = real().pwrite(fd, data, count, at);
    if (n > 0) w->wrote(file, at, data, static_cast<size_t>(n));
    return n;
}

int ftruncate(int fd, off_t size) {
    Watch w;
    const int file = w ? w->kindOf(fd) : PowerCutDisk::State::kElsewhere;
    if (file < 0) return real().ftruncate(fd, size);
    if (w->off) return dark();
    const int rc = real().ftruncate(fd, size);
    if (rc == 0) w->files[file].since.push_back({true, size, {}});
    return rc;
}

int truncate(const char* path, off_t size) {
    Watch w;
    const std::string name = w ? w->nameIn(cut::kHere, path) : "";
    if (name.empty() || name == ".") return real().truncate(path, size);
    if (w->off) return dark();
    const int rc = real().truncate(path, size);
    struct stat st {};
    if (rc == 0 && ::stat(path, &st) == 0)
        w->files[w->fileFor(st.st_dev, st.st_ino, st.st_mode)].since.push_back({true, size, {}});
    return rc;
}

int sync(int fd, bool dataOnly) {
    Watch w;
    const int kind = w ? w->kindOf(fd) : PowerCutDisk::State::kElsewhere;
    if (kind == PowerCutDisk::State::kElsewhere) return dataOnly ? real().fdatasync(fd) : real().fsync(fd);
    if (w->off) return dark();
    if (++w->syncs == w->cutAt) {
        w->cutPower();
        return dark();
    }
    // The disk here is the one kept in the state: the real one need not
    // wait for its platter (the sweep would spend its time there).
    if (kind == PowerCutDisk::State::kFolder) {
        w->syncedNames = w->namesNow();
        w->namesSince.clear();
    } else {
        PowerCutDisk::State::File& f = w->files[kind];
        f.synced = w->contentOf(fd);
        struct stat st {};
        if (::fstat(fd, &st) == 0) f.syncedMode = f.mode = st.st_mode & 07777;
        f.since.clear();
    }
    return 0;
}

namespace {

// Runs a call that changes names; notes the folder's names after it.
template <typename Call>
int changingNames(Watch& w, bool inFolder, Call call) {
    if (!inFolder) return call();
    if (w->off) return dark();
    const int rc = call();
    if (rc == 0) {
        const int saved = errno;
        w->namesChanged();
        errno = saved;
    }
    return rc;
}

}  // namespace

int rename(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    Watch w;
    const bool inFolder = w && (!w->nameIn(fromDir, from).empty() || !w->nameIn(toDir, to).empty());
    return changingNames(w, inFolder, [&] { return real().renameat2(fromDir, from, toDir, to, flags); });
}

int unlink(int dir, const char* path, int flags) {
    Watch w;
    const bool inFolder = w && !w->nameIn(dir, path).empty();
    return changingNames(w, inFolder, [&] { return real().unlinkat(dir, path, flags); });
}

int remove(const char* path) {
    Watch w;
    const bool inFolder = w && !w->nameIn(cut::kHere, path).empty();
    return changingNames(w, inFolder, [&] { return real().remove(path); });
}

int link(int fromDir, const char* from, int toDir, const char* to, int flags) {
    Watch w;
    const bool inFolder = w && !w->nameIn(toDir, to).empty();
    return changingNames(w, inFolder, [&] { return real().linkat(fromDir, from, toDir, to, flags); });
}

// A copy between files is a read and a write here, so the disk sees the write.
ssize_t copyRange(int in, off_t* inAt, int out, off_t* outAt, size_t count, unsigned flags) {
    if (flags != 0) return dark(EINVAL);
    std::vector<char> buffer(std::min<size_t>(count, 1 << 20));
    const ssize_t got = inAt ? ::pread(in, buffer.data(), buffer.size(), *inAt) : ::read(in, buffer.data(), buffer.size());
    if (got <= 0) return got;
    const ssize_t put = outAt ? cut::pwrite(out, buffer.data(), static_cast<size_t>(got), *outAt)
                              : cut::write(out, buffer.data(), static_cast<size_t>(got));
    if (put <= 0) return put;
    if (inAt) *inAt += put;
    else if (put < got) ::lseek(in, put - got, SEEK_CUR);
    if (outAt) *outAt += put;
    return put;
}

ssize_t sendFile(int out, int in, off_t* inAt, size_t count) { return copyRange(in, inAt, out, nullptr, count, 0); }

}  // namespace cut

}  // namespace qw::test
