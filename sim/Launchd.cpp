/*
 * Runs SpringBoard's lives one after another, each in a forked child. The parent makes a pipe,
 * forks, reads everything the child writes up it, then waits for the child. A child that exits
 * with kHandedOverStatus has sent its continuation, and that text becomes the next life's
 * argument. Any other exit status, or a death by signal, ends the loop. The continuation variable
 * is the only state carried from one life to the next.
 */
#include "sim/Launchd.h"

#include "platform/foundation/FileDescriptor.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ombrel::sim {

namespace {

// Runs in the child and never returns. An exception from the life becomes status 1. The flushes
// come before either exit because _exit below skips the stdio buffers.
[[noreturn]] void live(const Life& life, const std::optional<std::string>& continuation, int fd)
{
    LifeEnd end;
    try {
        end = life(continuation);
    } catch (const std::exception& e) {
        std::cerr << "ombrel: SpringBoard's process ended on an exception: " << e.what() << '\n';
        end.status = 1;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    if (end.continuation) {
        // If the continuation is not fully written, the child exits 1 instead of
        // kHandedOverStatus, so the parent ends the run rather than booting from partial text.
        bool sent = foundation::writeAll(fd, *end.continuation);
        ::close(fd);
        // Killed: no destructors run, as for the phone's process.
        ::_exit(sent ? kHandedOverStatus : 1);
    }
    ::close(fd);
    std::exit(end.status);
}

// Returns only at end of file, which comes once the child's write end is closed, when it exits or
// closes fd. EINTR retries the read; any other error answers nothing.
std::optional<std::string> readAll(int fd)
{
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, std::size_t(n));
        else if (n == 0)
            return text;
        else if (errno != EINTR)
            return std::nullopt;
    }
}

} // namespace

int superviseSpringBoard(const Life& life)
{
    std::optional<std::string> continuation;
    for (;;) {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::cerr << "ombrel: cannot start SpringBoard: no pipe\n";
            return 1;
        }
        // Flushed before fork so text still buffered here is not written twice, once by each
        // process.
        std::cout.flush();
        std::cerr.flush();
        pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            std::cerr << "ombrel: cannot start SpringBoard: fork failed\n";
            return 1;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // SpringBoard does not outlive its launchd (the command killed while it runs).
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // getppid answers 1 once the child has been reparented because the parent already
            // died, so the death signal set above would never come.
            if (::getppid() == 1)
                ::_exit(1);
            live(life, continuation, fds[1]);
        }
        ::close(fds[1]);
        // The pipe is drained before waitpid, so a child whose continuation exceeds the pipe's
        // buffer can finish writing instead of blocking while the parent waits.
        std::optional<std::string> handed = readAll(fds[0]);
        ::close(fds[0]);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0)
            if (errno != EINTR)
                return 1;
        if (WIFSIGNALED(status)) {
            // Ends this process the same way, so whoever watches it sees the crash.
            std::signal(WTERMSIG(status), SIG_DFL);
            ::raise(WTERMSIG(status));
            // Reached only if the raised signal did not end this process; 128 + N is the shell's
            // status for death by signal N.
            return 128 + WTERMSIG(status);
        }
        const int code = WEXITSTATUS(status);
        if (code != kHandedOverStatus)
            return code;
        if (!handed) {
            std::cerr << "ombrel: SpringBoard's continuation was lost\n";
            return 1;
        }
        // Only after a handover with intact text does the loop go on, giving the next life this
        // continuation.
        continuation = std::move(handed);
    }
}

} // namespace ombrel::sim
