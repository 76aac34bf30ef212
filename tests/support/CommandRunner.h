#pragma once
// Runs the built `ombrel` command as its own process, the way a person runs it. Standard input,
// output and error go through files, so none of them can block.

#include <string>
#include <vector>

namespace ombrel::testing {

struct Result {
    int status = -1; // the exit status; -1 when the command did not exit by itself
    std::string out, err;
};

// The command: $OMBREL_BUILD_DIR/bin/ombrel under ctest, else beside the running program (where
// the build puts both).
std::string ombrelPath();

Result ombrel(std::vector<std::string> arguments, const std::string& input = {});

} // namespace ombrel::testing
