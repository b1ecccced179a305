// Files that make trouble for whoever opens them, for the tests of the game's
// one way in and out: a FIFO that sets a blocked reader or writer free after
// a while (so a fault fails its test instead of hanging the suite), and a
// limit on how large any file may grow, under which a write fails as it does
// on a full disk.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace qw::test {

// Makes a FIFO at `path`. Should anything still be stuck on it after
// `patience`, it is set free, again and again, so that every open that blocks
// returns: a stuck reader is given a writer with a few bytes and then its
// end, a stuck writer a reader that drains it. `freed()` says whether anyone
// was there to set free (a waiting reader, or a writer that wrote).
class FifoGuard {
public:
    explicit FifoGuard(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(3))
        : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("cannot make a FIFO at " + path_);
        ::signal(SIGPIPE, SIG_IGN);  // a writer set free must not end the test
        thread_ = std::thread([this, patience] {
            std::unique_lock lock(mutex_);
            if (done_.wait_for(lock, patience, [this] { return finished_; })) return;
            char buffer[4096] = {};
            do {
                // Opens without blocking only when a reader has it open.
                if (const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) {
                    freed_ = true;
                    [[maybe_unused]] const ssize_t n = ::write(writer, buffer, sizeof buffer);
                    ::close(writer);
                }
                // Lets a writer blocked in its open through; what it writes is drained.
                if (const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK); reader >= 0) {
                    done_.wait_for(lock, std::chrono::milliseconds(10), [this] { return finished_; });
                    while (::read(reader, buffer, sizeof buffer) > 0) freed_ = true;
                    ::close(reader);
                }
            } while (!done_.wait_for(lock, std::chrono::milliseconds(10), [this] { return finished_; }));
        });
    }
    ~FifoGuard() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool freed() {
        std::lock_guard lock(mutex_);
        return freed_;
    }

private:
    std::string path_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false, freed_ = false;
    std::thread thread_;
};

// While it lives no file of this process may grow past `bytes`: a write
// beyond fails with EFBIG, as one on a full disk fails with ENOSPC.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit the file size");
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
};

}  // namespace qw::test
