// What power_cut_calls.cpp hands each file system call to: the real call,
// watched by the PowerCutDisk when one is there. Plain types only, so the
// file that defines the calls includes no header that declares them.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace qw::test::cut {

constexpr int kHere = -100;  // AT_FDCWD: a path relative to the working folder

bool needsMode(int flags);
int open(int dir, const char* path, int flags, mode_t mode);
int close(int fd);
ssize_t write(int fd, const void* data, size_t count);
ssize_t pwrite(int fd, const void* data, size_t count, off_t at);
int ftruncate(int fd, off_t size);
int truncate(const char* path, off_t size);
int sync(int fd, bool dataOnly);
int rename(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
int unlink(int dir, const char* path, int flags);
int remove(const char* path);
int link(int fromDir, const char* from, int toDir, const char* to, int flags);
ssize_t copyRange(int in, off_t* inAt, int out, off_t* outAt, size_t count, unsigned flags);
ssize_t sendFile(int out, int in, off_t* inAt, size_t count);

}  // namespace qw::test::cut
