#include "backends/desktop/outbox_share.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "backends/application_id.h"
#include "backends/log_text.h"
#include "backends/timestamp.h"
#include "platform/files.h"

namespace qw {

namespace fs = std::filesystem;

namespace {

// Closes a POSIX file descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the last writes reached the file.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Creates a file that did not exist before, so two shares in the same second
// never overwrite each other.
int createNew(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); }

}  // namespace

OutboxShareSheet::OutboxShareSheet(Log& log, std::string dataPath)
    : log_(log), outbox_(withTrailingSeparator(std::move(dataPath)) + "outbox/") {}

bool OutboxShareSheet::share(const SharePayload& payload) {
    auto fail = [&](const std::string& why) {
        log_.warning("share: cannot share " + (payload.file.empty() ? std::string("text") : printable(payload.file)) +
                     ": " + printable(why));
        return false;
    };

    // Open first and check what was opened, so the file cannot be swapped for
    // a folder or a pipe between the check and the copy. O_NONBLOCK keeps a
    // pipe from stalling the game before it is refused.
    Fd source;
    struct stat info {};
    if (!payload.file.empty()) {
        source = Fd(::open(payload.file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!source.valid()) return fail(std::strerror(errno));
        if (::fstat(source.get(), &info) != 0) return fail(std::strerror(errno));
        if (!S_ISREG(info.st_mode)) return fail("not a regular file");
    }

    std::error_code ec;
    fs::create_directories(outbox_, ec);
    if (ec) return fail("cannot make " + outbox_ + " (" + ec.message() + ")");

    // One name, stamped once: a saved screenshot's name already begins with
    // its time; anything else gets the time now. A counter goes before the
    // extension, so that the extension stays last.
    const std::string tail = payload.file.empty() ? "share" : fs::path(payload.file).filename().string();
    const fs::path named = beginsWithFileStamp(tail) ? tail : fileStamp(localTimeNow()) + "_" + tail;
    const std::string stem = outbox_ + named.stem().string(), extension = named.extension().string();
    std::string copyPath, notePath;
    Fd copy, note;
    for (int n = 1; n < 1000 && !note.valid(); ++n) {
        const std::string name = n == 1 ? stem + extension : stem + "-" + std::to_string(n) + extension;
        copyPath = payload.file.empty() ? "" : name;
        notePath = name + ".txt";
        if (!copyPath.empty()) {
            copy = Fd(createNew(copyPath));
            if (!copy.valid()) {
                if (errno == EEXIST) continue;
                return fail("cannot write " + copyPath + " (" + std::strerror(errno) + ")");
            }
        }
        note = Fd(createNew(notePath));
        if (!note.valid()) {
            const int error = errno;
            if (!copyPath.empty()) ::unlink(copyPath.c_str());
            if (error == EEXIST) continue;
            return fail("cannot write " + notePath + " (" + std::strerror(error) + ")");
        }
    }
    if (!note.valid()) return fail("no free name in " + outbox_);

    auto discard = [&](const std::string& why) {
        copy.close();
        note.close();
        if (!copyPath.empty()) ::unlink(copyPath.c_str());
        ::unlink(notePath.c_str());
        return fail(why);
    };

    if (copy.valid()) {
        char buffer[64 * 1024];
        off_t copied = 0;
        for (;;) {
            const ssize_t n = ::read(source.get(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return discard(std::string("read failed (") + std::strerror(errno) + ")");
            if (n == 0) break;
            if (!writeAll(copy.get(), buffer, static_cast<size_t>(n)))
                return discard("cannot write " + copyPath + " (" + std::strerror(errno) + ")");
            copied += n;
        }
        struct stat after {};
        if (::fstat(source.get(), &after) != 0 || after.st_size != copied || after.st_size != info.st_size)
            return discard("it changed while being copied");
        if (!copy.close()) return discard("cannot write " + copyPath + " (" + std::strerror(errno) + ")");
    }

    const std::string text = "Subject: " + payload.subject + "\n\n" + payload.text + "\n";
    if (!writeAll(note.get(), text.data(), text.size()) || !note.close())
        return discard("cannot write " + notePath + " (" + std::strerror(errno) + ")");

    log_.info("share: " + printable(copyPath.empty() ? notePath : copyPath) + " ready in the outbox (subject \"" +
              printable(payload.subject) + "\")");
    if (onDelivered) onDelivered(copyPath.empty() ? notePath : copyPath);
    return true;
}

}  // namespace qw
