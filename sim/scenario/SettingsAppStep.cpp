/*
 * Runs the program's own executable, found through /proc/self/exe, as a child process with the
 * prefs subcommand, the device root, the verb and its words, and waits for it. The child's stdin
 * and stdout go to /dev/null and its stderr to a pipe. The parent reads that pipe to end of file
 * before waiting, and the text becomes the failure message.
 */
#include "sim/scenario/SettingsAppStep.h"
#include "platform/foundation/DeviceRoot.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ombrel::sim {

std::optional<std::string> runSettingsApp(const std::string& verb, const std::vector<std::string>& words)
{
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    if (error)
        return "the command cannot find itself to start the Settings application";
    std::vector<std::string> arguments { self, "prefs", "--root", foundation::deviceRoot(), verb };
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // These pointers point into arguments, which stays alive until posix_spawn has copied them.
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipe[2];
    // O_CLOEXEC keeps both ends out of the child, except the dup2 copy on stderr, which does not
    // inherit the flag.
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return "cannot start the Settings application (no pipe)";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string said;
    // The parent's write end is already closed, so read sees end of file once the child has
    // exited.
    if (spawned == 0) {
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
            if (n > 0)
                said.append(buffer, std::size_t(n));
            else if (n == 0 || errno != EINTR)
                break;
        }
    }
    ::close(pipe[0]);
    if (spawned != 0)
        return "cannot start the Settings application";
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return std::nullopt;
    // Trailing newlines are dropped so the message fits on a single failure line.
    while (!said.empty() && said.back() == '\n')
        said.pop_back();
    return said.empty() ? std::string("the Settings application failed") : said;
}

} // namespace ombrel::sim
