/*
 * Runs the built command in a forked child whose standard input, output and error are unnamed
 * temporary files. The input is written and rewound first, and the child moves the files onto
 * descriptors 0, 1 and 2 before execv. After waitpid, the parent rewinds and reads both output
 * files. Failures before the command runs become messages in `err`.
 */
#include "tests/support/CommandRunner.h"

#include "tests/support/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace ombrel::testing {

namespace {

// The child's exit status when its standard streams could not be set up, before the command ran.
constexpr int kNoStreams = 126;

struct CloseFile {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, CloseFile>;

} // namespace

std::string ombrelPath()
{
    if (const char* build = std::getenv("OMBREL_BUILD_DIR"))
        return std::string(build) + "/bin/ombrel";
    // Without the variable, the path is taken beside the running test program through
    // /proc/self/exe.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/ombrel";
}

Result ombrel(std::vector<std::string> arguments, const std::string& input)
{
    Result run;
    std::string program = ombrelPath();
    File in(std::tmpfile()), out(std::tmpfile()), err(std::tmpfile());
    if (!in || !out || !err) {
        run.err = "no temporary files for the command's streams";
        return run;
    }
    std::fwrite(input.data(), 1, input.size(), in.get());
    std::fflush(in.get());
    std::rewind(in.get());
    pid_t child = ::fork();
    if (child < 0) {
        run.err = "could not start " + program;
        return run;
    }
    if (child == 0) {
        if (::dup2(::fileno(in.get()), 0) < 0 || ::dup2(::fileno(out.get()), 1) < 0 || ::dup2(::fileno(err.get()), 2) < 0)
            ::_exit(kNoStreams);
        // argv[0] is the program path. `arguments` is taken by value, so its strings can supply
        // the mutable char pointers execv needs.
        std::vector<char*> argv { program.data() };
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    // Retries when a signal interrupts the wait, so a stray signal does not lose the child's
    // status.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
        ;
    // A child ended by a signal rather than an exit gets status -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::rewind(out.get());
    std::rewind(err.get());
    run.out = readAll(::fileno(out.get()));
    run.err = readAll(::fileno(err.get()));
    // 126 and 127 with an empty error stream become explanations; a command that exits with these
    // codes and writes its own error text keeps that text.
    if (run.status == kNoStreams && run.err.empty())
        run.err = "the command's standard streams could not be set up";
    if (run.status == 127 && run.err.empty())
        run.err = "could not run " + program;
    return run;
}

} // namespace ombrel::testing
