/*
 * Splits a command line on white space and hands killall's names to the registered ProcessKiller;
 * any other program answers 127.
 */
#include "platform/foundation/Shell.h"
#include <sstream>
#include <vector>

namespace foundation {

namespace {

ProcessKiller& killer()
{
    // A function-local static exists on first use, whatever order statics initialise in.
    static ProcessKiller k;
    return k;
}

constexpr int kNotFound = 127;

int killall(const std::vector<std::string>& words)
{
    bool named = false, allFound = true;
    // Word 0 is the program. Every name is tried even after one fails. "killall -9 SpringBoard"
    // names one process, while "killall -9" names none and gives 1.
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].starts_with('-')) // a signal or an option: every kill here is final
            continue;
        named = true;
        // An empty killer counts as nothing found.
        if (!killer() || !killer()(words[i]))
            allFound = false;
    }
    return named && allFound ? 0 : 1;
}

} // namespace

void setProcessKiller(ProcessKiller k) { killer() = std::move(k); }

int system(const char* commandLine)
{
    if (!commandLine)
        return 1;
    std::istringstream in(commandLine);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    // A blank line runs nothing and succeeds.
    if (words.empty())
        return 0;
    if (words[0] == "killall" || words[0] == "/usr/bin/killall")
        return killall(words);
    return kNotFound;
}

} // namespace foundation
