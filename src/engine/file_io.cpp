// Pitfalls: open() of a FIFO for reading blocks until a writer comes, and for
// writing until a reader comes; O_NONBLOCK makes both return at once (the
// write side with ENXIO), and fstat then tells what was opened. Checking
// before opening would leave a moment to swap the file. A temporary name is
// created with O_EXCL, which never opens what is already there, symlinks
// included; the rename then replaces whatever had the final name (a link, a
// FIFO) without touching what a link pointed to.
#include "engine/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

namespace qw {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

FileError errorOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return FileError::Missing;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
        case EFBIG: return FileError::NoRoom;
        case EACCES:
        case EPERM:
        case EROFS: return FileError::ReadOnly;
        case EISDIR:
        case ELOOP:
        case ENXIO: return FileError::NotRegular;
        default: return FileError::Failed;
    }
}

std::string whyOf(int error) {
    switch (error) {
        case EISDIR: return "is a folder, not a regular file";
        case ELOOP: return "is a symbolic link, which the game does not write through";
        case ENXIO: return "is a FIFO or a device, not a regular file";
        default: return std::strerror(error);
    }
}

template <typename Result>
Result failure(int error) {
    Result r;
    r.error = errorOf(error);
    r.why = whyOf(error);
    return r;
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now: false when the last writes did not reach the file.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Folders that cannot be synced (some file systems say EINVAL) leave the
// rename as durable as that file system makes it; that is no reason to call
// a written file unwritten.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    while (::fsync(fd) != 0 && errno == EINTR) {}
    ::close(fd);
}

int syncFd(int fd) {
    int rc;
    while ((rc = ::fsync(fd)) != 0 && errno == EINTR) {}
    return rc;
}

}  // namespace

std::string reasonOf(FileError error, const std::string& why) {
    const bool aboutTheFile = error == FileError::NotRegular || error == FileError::TooLarge || error == FileError::Exists;
    return aboutTheFile ? "it " + why : why;
}

// [SECTION] Reading

OpenedFile::OpenedFile(const std::string& path, uint64_t maxBytes) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        error_ = errorOf(error);
        if (error_ == FileError::NoRoom) error_ = FileError::Failed;
        why_ = std::strerror(error);
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        error_ = FileError::Failed;
        why_ = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error_ = FileError::NotRegular;
        why_ = std::string("is ") + kindOf(st.st_mode) + ", not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error_ = FileError::TooLarge;
        why_ = "is " + sizeInWords(static_cast<uint64_t>(st.st_size)) + ", more than the " + sizeInWords(maxBytes) +
               " such a file can be";
    } else {
        size_ = static_cast<uint64_t>(st.st_size);
    }
}

OpenedFile::~OpenedFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool OpenedFile::read(std::string& into, size_t count) {
    if (error_ != FileError::None) return false;
    const size_t start = into.size();
    into.resize(start + count);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd_, into.data() + start + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = FileError::Failed;
            why_ = n < 0 ? std::strerror(errno) : "ended sooner than its size said (it changed while read)";
            into.resize(start + got);
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

FileText readRegularFile(const std::string& path, uint64_t maxBytes) {
    OpenedFile file(path, maxBytes);
    FileText r;
    if (file) file.read(r.text, static_cast<size_t>(file.size()));
    if (!file) {
        r.text.clear();
        r.error = file.error();
        r.why = file.why();
    }
    return r;
}

// [SECTION] Writing

namespace {

// Writes `bytes` to a new file of this writer's own beside `path`, synced and
// closed; `part` is its name. On failure nothing of it is left.
FileWrite writePart(const std::string& path, std::string_view bytes, std::string& part) {
    // The temporary name is the writer's own: two threads or two games
    // writing the same file never write into one temporary file.
    const std::string stem = path + ".part" + std::to_string(::getpid()) + "-" +
                             std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 100000) + "-";
    int fd = -1;
    for (int n = 0; n < 100 && fd < 0; ++n) {
        part = stem + std::to_string(n);
        fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return failure<FileWrite>(errno);
    }
    if (fd < 0) return failure<FileWrite>(EEXIST);
    Fd out(fd);
    auto fail = [&](int error) {
        out.close();
        ::unlink(part.c_str());
        return failure<FileWrite>(error);
    };
    if (!writeAll(out.get(), bytes)) return fail(errno);
    if (syncFd(out.get()) != 0) return fail(errno);
    if (!out.close()) return fail(errno);
    return {};
}

}  // namespace

FileWrite writeFileWhole(const std::string& path, std::string_view bytes) {
    std::string part;
    if (FileWrite w = writePart(path, bytes, part); !w) return w;
    if (::rename(part.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(part.c_str());
        return failure<FileWrite>(error);
    }
    syncFolder(folderOf(path));
    return {};
}

FileWrite writeNewFile(const std::string& path, std::string_view bytes) {
    std::string part;
    if (FileWrite w = writePart(path, bytes, part); !w) return w;
    // A second name for the written file, made only if the name is free.
    int error = ::link(part.c_str(), path.c_str()) == 0 ? 0 : errno;
    bool noLinks = error == EPERM || error == ENOTSUP || error == ENOSYS;
#if EOPNOTSUPP != ENOTSUP
    noLinks = noLinks || error == EOPNOTSUPP;
#endif
    if (noLinks) {
        // A file system without hard links (FAT on a memory card): the name
        // is taken with O_EXCL, then the whole file renamed onto it.
        const int claim = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        error = claim < 0 ? errno : 0;
        if (claim >= 0) {
            ::close(claim);
            if (::rename(part.c_str(), path.c_str()) != 0) {
                error = errno;
                ::unlink(path.c_str());
            }
        }
    }
    ::unlink(part.c_str());
    if (error == EEXIST) return {FileError::Exists, "is there already"};
    if (error != 0) return failure<FileWrite>(error);
    syncFolder(folderOf(path));
    return {};
}

FileWrite appendToFile(const std::string& path, std::string_view bytes) {
    Fd out(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (out.get() < 0) return failure<FileWrite>(errno);
    struct stat st {};
    if (::fstat(out.get(), &st) != 0) return failure<FileWrite>(errno);
    if (!S_ISREG(st.st_mode)) return {FileError::NotRegular, std::string("is ") + kindOf(st.st_mode) + ", not a regular file"};
    if (!writeAll(out.get(), bytes)) {
        const int error = errno;
        // Half a record is worse than none: whoever reads the file next
        // would take the next record as its end.
        [[maybe_unused]] const int cut = ::ftruncate(out.get(), st.st_size);
        return failure<FileWrite>(error);
    }
    if (!out.close()) return failure<FileWrite>(errno);
    return {};
}

FileWrite syncFile(const std::string& path) {
    Fd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0) return failure<FileWrite>(errno);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) return failure<FileWrite>(errno);
    if (!S_ISREG(st.st_mode)) return {FileError::NotRegular, std::string("is ") + kindOf(st.st_mode) + ", not a regular file"};
    if (syncFd(file.get()) != 0) return failure<FileWrite>(errno);
    syncFolder(folderOf(path));
    return {};
}

FileWrite renameDurably(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return failure<FileWrite>(errno);
    syncFolder(folderOf(to));
    return {};
}

namespace {

// The pid in a temporary name of writePart's, or -1 when `name` is not one.
long partOwner(const std::string& name) {
    const size_t at = name.rfind(".part");
    if (at == std::string::npos || at == 0) return -1;
    // <pid>-<thread>-<n>: three runs of digits with a dash between.
    long pid = -1;
    int runs = 0;
    size_t i = at + 5;
    while (i < name.size()) {
        const size_t start = i;
        long value = 0;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - start < 10) value = value * 10 + (name[i++] - '0');
        if (i == start) return -1;
        if (++runs == 1) pid = value;
        if (i == name.size()) break;
        if (name[i] != '-' || runs == 3) return -1;
        ++i;
    }
    return runs == 3 && pid > 0 ? pid : -1;
}

}  // namespace

int removeLeftoverParts(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    const std::string prefix = folder.empty() ? "" : (folder.back() == '/' ? folder : folder + "/");
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long pid = partOwner(name);
        if (pid < 0 || pid == ::getpid()) continue;
        // A process that runs (or that may not be asked) may still be writing it.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        const std::string path = prefix + name;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

std::string notARegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "";
    return S_ISREG(st.st_mode) ? "" : kindOf(st.st_mode);
}

std::string sizeInWords(uint64_t bytes) {
    constexpr uint64_t kKb = 1024, kMb = kKb * 1024, kGb = kMb * 1024;
    if (bytes < kKb) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    auto scaled = [](uint64_t n, uint64_t unit, const char* name) {
        return std::to_string((n + unit / 2) / unit) + " " + name;
    };
    if (bytes < kMb) return scaled(bytes, kKb, "KB");
    if (bytes < kGb) return scaled(bytes, kMb, "MB");
    return scaled(bytes, kGb, "GB");
}

}  // namespace qw
