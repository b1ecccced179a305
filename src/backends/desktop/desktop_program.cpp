/*
 * Runs a program with its stdout on a pipe and gathers the output until end of file, the deadline
 * or the size limit. The child is then reaped on each of these paths, and the text is returned
 * only if it exited with status 0.
 */
#include "backends/desktop/desktop_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>

extern char** environ;

namespace qw {

std::optional<std::string> programOutput(const std::vector<std::string>& argv, double seconds) {
    if (argv.empty() || argv[0].empty()) return std::nullopt;
    std::vector<std::string> args = argv;
    std::vector<char*> cargs;
    // These pointers reach into args, which must stay unchanged until the spawn.
    for (std::string& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    std::array<int, 2> pipeFds{-1, -1};
    // Close-on-exec keeps both pipe ends out of the started program; the copy that dup2 makes as
    // its stdout does not inherit the flag.
    if (pipe2(pipeFds.data(), O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, cargs[0], &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end open, the read below would never see end of file.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    std::string out;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Worked out afresh each round, so interruptions and output in small pieces cannot stretch
        // the limit: with 1 second allowed and 400 ms gone, poll waits at most 600.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        std::array<char, 256> buf{};
        const ssize_t n = read(pipeFds[0], buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf.data(), static_cast<size_t>(n));
        if (out.size() > 4096) {  // no answer is this long
            timedOut = true;
            break;
        }
    }
    close(pipeFds[0]);
    // Killed before the wait, since waitpid would otherwise block for as long as a hung program
    // lives.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

}  // namespace qw
