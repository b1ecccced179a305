// The C library's file calls, taken over in the binary that links this file:
// a definition here comes before the C library's for the program, SQLite and
// the C++ library alike. Each hands its call to power_cut_hooks.h. No header
// that declares these calls is included, so their signatures here are the
// C library's own, exception specifications aside.
#include <cstdarg>

#include "backends/store/power_cut/power_cut_hooks.h"

namespace cut = qw::test::cut;

// Exports the file calls under their C names and folds the variants of each onto one hook: the
// plain, 64-bit, fortified and directory-relative forms of open all end in cut::open. Forms
// without a directory pass kHere, and forms without flags pass 0, so a hook sees one shape of call
// whichever the caller used. Default visibility keeps the names exported, so shared libraries in
// the process bind to them even in a build that hides symbols. No state is kept here.
#define QW_CALL extern "C" __attribute__((visibility("default")))

namespace {

// The third argument exists only when the flags can create a file; reading it otherwise would be
// undefined, so needsMode decides first.
mode_t modeOf(int flags, va_list args) { return cut::needsMode(flags) ? static_cast<mode_t>(va_arg(args, int)) : 0; }

}  // namespace

QW_CALL int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    // The mode has to be read between va_start and va_end; the hook then gets it as an ordinary
    // argument.
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return cut::open(cut::kHere, path, flags, mode);
}
QW_CALL int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return cut::open(cut::kHere, path, flags, mode);
}
// A relative path is resolved against `dir` by the hook, so the descriptor goes on as it is.
QW_CALL int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return cut::open(dir, path, flags, mode);
}
QW_CALL int openat64(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return cut::open(dir, path, flags, mode);
}
// What a fortified open without a mode calls.
QW_CALL int __open_2(const char* path, int flags) { return cut::open(cut::kHere, path, flags, 0); }
QW_CALL int __open64_2(const char* path, int flags) { return cut::open(cut::kHere, path, flags, 0); }
QW_CALL int __openat_2(int dir, const char* path, int flags) { return cut::open(dir, path, flags, 0); }
QW_CALL int __openat64_2(int dir, const char* path, int flags) { return cut::open(dir, path, flags, 0); }
// Spelled in octal because the header naming the flags is left out: write only, create and
// truncate, which is how creat is defined.
QW_CALL int creat(const char* path, mode_t mode) { return cut::open(cut::kHere, path, 01 | 0100 | 01000, mode); }
QW_CALL int creat64(const char* path, mode_t mode) { return cut::open(cut::kHere, path, 01 | 0100 | 01000, mode); }
QW_CALL int close(int fd) { return cut::close(fd); }

QW_CALL ssize_t write(int fd, const void* data, size_t count) { return cut::write(fd, data, count); }
QW_CALL ssize_t pwrite(int fd, const void* data, size_t count, off_t at) { return cut::pwrite(fd, data, count, at); }
QW_CALL ssize_t pwrite64(int fd, const void* data, size_t count, off_t at) { return cut::pwrite(fd, data, count, at); }
QW_CALL int ftruncate(int fd, off_t size) { return cut::ftruncate(fd, size); }
QW_CALL int ftruncate64(int fd, off_t size) { return cut::ftruncate(fd, size); }
QW_CALL int truncate(const char* path, off_t size) { return cut::truncate(path, size); }
QW_CALL int truncate64(const char* path, off_t size) { return cut::truncate(path, size); }
// The hook copies at most 1 MiB a call and refuses nonzero flags with EINVAL. A request for 3 MiB
// therefore returns 1048576 at most, and the caller has to loop as it must for the real call.
QW_CALL ssize_t copy_file_range(int in, off_t* inAt, int out, off_t* outAt, size_t count, unsigned flags) {
    return cut::copyRange(in, inAt, out, outAt, count, flags);
}
QW_CALL ssize_t sendfile(int out, int in, off_t* inAt, size_t count) { return cut::sendFile(out, in, inAt, count); }
QW_CALL ssize_t sendfile64(int out, int in, off_t* inAt, size_t count) { return cut::sendFile(out, in, inAt, count); }

// Both kinds of sync count as one sync point in the watched folder; the flag only picks the real
// call for descriptors elsewhere.
QW_CALL int fsync(int fd) { return cut::sync(fd, false); }
QW_CALL int fdatasync(int fd) { return cut::sync(fd, true); }

QW_CALL int rename(const char* from, const char* to) { return cut::rename(cut::kHere, from, cut::kHere, to, 0); }
QW_CALL int renameat(int fromDir, const char* from, int toDir, const char* to) {
    return cut::rename(fromDir, from, toDir, to, 0);
}
QW_CALL int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    return cut::rename(fromDir, from, toDir, to, flags);
}
QW_CALL int unlink(const char* path) { return cut::unlink(cut::kHere, path, 0); }
QW_CALL int unlinkat(int dir, const char* path, int flags) { return cut::unlink(dir, path, flags); }
// Has a hook of its own because remove takes files and empty folders alike, while unlink with
// flags 0 takes no folder.
QW_CALL int remove(const char* path) { return cut::remove(path); }
QW_CALL int link(const char* from, const char* to) { return cut::link(cut::kHere, from, cut::kHere, to, 0); }
QW_CALL int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    return cut::link(fromDir, from, toDir, to, flags);
}
