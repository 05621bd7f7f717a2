#pragma once

#include <string>
#include <vector>

namespace lumigraf::test {

// What a run of lumigraf-cli printed and how it ended.
struct CliRun {
    int status = -1; // 124 when it was stopped for taking too long
    std::string out;
    std::string err;
};

// A word quoted for the shell.
std::string quote(const std::string& word);
// The whole text of a file ("" when it cannot be read).
std::string slurp(const std::string& path);

// Runs lumigraf-cli with `args`, `input` on its standard input. With a limit, a run
// still going after that many seconds is stopped (status 124), so that a program
// that waits for ever fails the test instead of holding it.
CliRun runCli(const std::vector<std::string>& args, const std::string& input = "",
              int limitSeconds = 0);

} // namespace lumigraf::test
