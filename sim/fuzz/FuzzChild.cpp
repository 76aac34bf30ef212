/*
 * Runs one fuzz sequence in forked children and gathers what they report. The child's report pipe
 * carries lines that start with one letter, written by playSequenceAndExit, and the log pipe
 * carries the child's stderr, where the sanitizers write. poll drains both pipes until they close
 * and then reaps the child. A handover exit starts a new child from the continuation on the last
 * report line, as launchd restarts SpringBoard, and any other ending is turned into a
 * SequenceResult by ended. runSequence is the blocking loop over poll, and the temporary folder
 * lasts as long as the SequenceChild.
 */
#include "sim/fuzz/FuzzChild.h"

#include "platform/foundation/FileManager.h"
#include "platform/services/social/Social.h"
#include "sim/Launchd.h"
#include "sim/fuzz/FuzzPlay.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace ombrel::sim {

namespace {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The first lines of a sanitizer's report, or the end of whatever else the child said.
std::string excerpt(const std::string& log)
{
    // Prefers the start of a "==ERROR:" sanitizer report, then a "runtime error:" report, and
    // otherwise takes the last 600 bytes; e.g. a 1000-byte log with neither gives bytes 400 to
    // 999. Newlines become spaces so the excerpt fits into a one-line violation message.
    std::size_t from = log.find("==ERROR:");
    if (from == std::string::npos)
        from = log.find("runtime error:");
    if (from == std::string::npos)
        from = log.size() > 600 ? log.size() - 600 : 0;
    std::string text = log.substr(from, 600);
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

} // namespace

InitOptions fuzzedDeviceInit(std::string root, std::string profile, std::optional<std::string> passcode)
{
    InitOptions init;
    init.root = std::move(root);
    init.profile = std::move(profile);
    init.passcode = std::move(passcode);
    init.accounts = { services::SLServiceTypeFacebook, services::SLServiceTypeTwitter };
    return init;
}

SequenceChild::SequenceChild(const SequenceRequest& given, double timeLimit)
    : m_request(given)
{
    // The folder goes into the request for the child and into m_folder for the destructor to
    // remove; when none can be made both stay empty and nothing is removed.
    m_request.folder = m_folder = foundation::makeTemporaryFolder("ombrel-fuzzseq").value_or("");
    // One deadline covers every life of the sequence; a handover restart does not extend it.
    m_deadline = now() + timeLimit;
    start(std::nullopt);
}

void SequenceChild::start(const std::optional<std::string>& continuation)
{
    int report[2], log[2];
    if (::pipe(report) != 0) {
        m_result.error = std::string("no pipe: ") + std::strerror(errno);
        m_done = true;
        return;
    }
    foundation::FileDescriptor reportRead(report[0]), reportWrite(report[1]);
    if (::pipe(log) != 0) {
        m_result.error = std::string("no pipe: ") + std::strerror(errno);
        m_done = true;
        return;
    }
    foundation::FileDescriptor logRead(log[0]), logWrite(log[1]);
    std::cout.flush();
    std::cerr.flush();
    // Buffered output is flushed before the fork so that the parent and the child do not both
    // write the same buffered bytes later.
    std::fflush(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        reportRead.close();
        logRead.close();
        // Standard error into the log pipe (where the sanitizers report), output to nowhere; a
        // child that cannot have them says so instead of playing unheard.
        foundation::FileDescriptor null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        if (::dup2(logWrite.get(), 2) < 0 || !null.isOpen() || ::dup2(null.get(), 1) < 0) {
            // The child exits 0 after an E line, so ended reports the redirection failure as the
            // error rather than as a crash.
            foundation::writeAll(reportWrite.get(), std::string("E the child's output cannot be redirected: ") + std::strerror(errno) + "\n");
            ::_exit(0);
        }
        logWrite.close();
        null.close();
        playSequenceAndExit(m_request, continuation, reportWrite.release());
    }
    // reportWrite and logWrite go out of scope when start returns, so the parent keeps only the
    // read ends, and end-of-file arrives once the child's copies close.
    if (m_pid < 0) {
        m_result.error = std::string("no child: ") + std::strerror(errno);
        m_done = true;
        return;
    }
    m_report = std::move(reportRead);
    m_log = std::move(logRead);
}

SequenceChild::~SequenceChild()
{
    // An unfinished child is killed and then reaped so that it does not stay behind as a zombie.
    if (m_pid > 0 && !m_done) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}

std::vector<int> SequenceChild::descriptors() const
{
    std::vector<int> fds;
    for (const foundation::FileDescriptor* fd : { &m_report, &m_log })
        if (fd->isOpen())
            fds.push_back(fd->get());
    return fds;
}

void SequenceChild::read(int fd)
{
    char buffer[65536];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // An interrupted read is left for the next poll, while end-of-file or an error closes that
    // pipe for good.
    if (n < 0 && errno == EINTR)
        return;
    bool report = fd == m_report.get();
    if (n <= 0) {
        (report ? m_report : m_log).close();
        return;
    }
    (report ? m_reportText : m_result.log).append(buffer, std::size_t(n));
}

bool SequenceChild::poll(int milliseconds)
{
    if (m_done)
        return true;
    std::vector<pollfd> fds;
    for (int fd : descriptors())
        fds.push_back({ fd, POLLIN, 0 });
    if (!fds.empty() && ::poll(fds.data(), fds.size(), milliseconds) > 0) {
        for (const pollfd& p : fds)
            if (p.revents)
                read(p.fd);
    }
    // Both pipes at end-of-file means the child has stopped writing; waitpid then blocks until it
    // exits.
    if (!m_report.isOpen() && !m_log.isOpen()) {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        if (auto handed = handedOver(status)) {
            start(handed); // launchd starts SpringBoard again
            // The new child's pipes replace the old ones; this is true only when the restart
            // itself failed.
            return m_done;
        }
        ended(status);
        return true;
    }
    // The hung child is killed once; poll keeps draining until its pipes close, and ended then
    // reports the hang.
    if (!m_killed && now() > m_deadline) {
        ::kill(m_pid, SIGKILL);
        m_killed = true;
    }
    return false;
}

void SequenceChild::ended(int status)
{
    m_done = true;
    // Letters: L a trace line, B the end of the sequence body, D finished, C a count and a name
    // that are summed into reached, E an error, R a refused step's index, V a violation's index,
    // invariant number and text.
    bool finished = false, ending = false;
    std::istringstream in(m_reportText);
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 1)
            continue;
        // Each line is a letter, a space and the rest from index 2; e.g. "C 3 tap" adds 3 to
        // reached["tap"].
        std::string rest = line.size() > 2 ? line.substr(2) : std::string();
        switch (line[0]) {
        case 'L': m_result.lines.push_back(rest); break;
        case 'B':
            m_result.bodyLines = m_result.lines.size();
            ending = true;
            break;
        case 'D': finished = true; break;
        case 'C': {
            std::istringstream fields(rest);
            std::size_t count = 0;
            std::string name;
            if (fields >> count >> name)
                m_result.reached[name] += count;
            break;
        }
        case 'E': m_result.error = rest; break;
        case 'R':
        case 'V': {
            std::istringstream fields(rest);
            std::size_t at = 0;
            fields >> at;
            m_result.at = at;
            if (line[0] == 'R') {
                m_result.refused = true;
            } else {
                Violation v;
                fields >> v.invariant;
                fields.get();
                std::getline(fields, v.what);
                m_result.violation = v;
            }
            break;
        }
        }
    }
    if (!ending) // stopped inside the sequence proper
        m_result.bodyLines = m_result.lines.size();
    std::size_t last = m_result.lines.empty() ? 0 : m_result.lines.size() - 1;
    if (m_result.violation && m_result.violation->invariant == 3)
        m_result.at = last; // an exception: after the last line begun
    auto fail = [&](int invariant, std::string what) {
        if (!m_result.violation) { // the first thing seen stands: a report before a leak at exit
            m_result.violation = Violation { invariant, std::move(what) };
            m_result.at = last;
        }
    };
    bool leak = m_result.log.find("LeakSanitizer") != std::string::npos;
    bool sanitizer = m_result.log.find("Sanitizer") != std::string::npos || m_result.log.find("runtime error:") != std::string::npos;
    // The checks run in order: a timeout, then a signal, then a nonzero exit, then a sanitizer
    // report in the log, then a silent stop. A LeakSanitizer mention makes it invariant 7 and
    // anything else 3; e.g. SIGABRT with a leak report gives 7, with strsignal's name and the log
    // excerpt.
    if (m_killed)
        fail(3, "the child did not finish within the time limit (hang)");
    else if (WIFSIGNALED(status))
        fail(leak ? 7 : 3, std::string("the child was killed by signal ") + strsignal(WTERMSIG(status)) + (sanitizer ? ": " + excerpt(m_result.log) : ""));
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        fail(leak ? 7 : 3, "the child exited with status " + std::to_string(WEXITSTATUS(status)) + (sanitizer ? ": " + excerpt(m_result.log) : ""));
    else if (sanitizer)
        fail(leak ? 7 : 3, "a sanitizer report: " + excerpt(m_result.log));
    else if (!finished && !m_result.violation && !m_result.refused && m_result.error.empty())
        fail(3, "the child ended without finishing its sequence");
}

std::optional<std::string> SequenceChild::handedOver(int status)
{
    // Only a child that exited on its own with kHandedOverStatus, and was not killed for time, is
    // counted as handing over.
    if (m_killed || !WIFEXITED(status) || WEXITSTATUS(status) != kHandedOverStatus)
        return std::nullopt;
    // The continuation is the last line, written just before the child ended.
    std::size_t end = m_reportText.size();
    if (end && m_reportText[end - 1] == '\n')
        --end;
    // Example: "L a\nH xyz\n" has its final newline skipped, the previous newline found at index
    // 3, and "xyz" taken from index 6. The H line is then erased, so ended never sees it.
    std::size_t from = m_reportText.rfind('\n', end ? end - 1 : 0);
    from = from == std::string::npos ? 0 : from + 1;
    if (m_reportText.compare(from, 2, "H ") != 0)
        return std::nullopt;
    std::string continuation = m_reportText.substr(from + 2, end - from - 2);
    m_reportText.erase(from);
    return continuation;
}

SequenceResult SequenceChild::result() { return m_result; }

SequenceResult runSequence(const SequenceRequest& request, double timeLimit)
{
    SequenceChild child(request, timeLimit);
    // Each poll waits at most 200 ms, so the deadline is checked at least that often.
    while (!child.poll(200)) {
    }
    return child.result();
}

} // namespace ombrel::sim
