#include "engine/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qw {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

FileText failed(FileTextError error, std::string why) {
    FileText r;
    r.error = error;
    r.why = std::move(why);
    return r;
}

}  // namespace

FileText readRegularFile(const std::string& path, size_t maxBytes) {
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return failed(error == ENOENT || error == ENOTDIR ? FileTextError::Missing : FileTextError::Unreadable,
                      std::strerror(error));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failed(FileTextError::Unreadable, std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return failed(FileTextError::NotRegular, std::string("is ") + kindOf(st.st_mode) + ", not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return failed(FileTextError::TooLarge, "is larger than " + std::to_string(maxBytes >> 20) + " MiB");
    FileText r;
    r.text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < r.text.size()) {
        const ssize_t n = ::read(fd, r.text.data() + got, r.text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(FileTextError::Unreadable, std::strerror(errno));
        if (n == 0) break;  // shrank while we read
        got += static_cast<size_t>(n);
    }
    r.text.resize(got);
    return r;
}

}  // namespace qw
