/*
 * Runs the command line program through the shell with its standard streams tied to files in a
 * temporary folder, and reads the results back before that folder goes.
 */
#include "CliRun.h"

#include "TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace lumigraf::test {

std::string quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        // A quote cannot stand inside single quotes, so they are closed, an escaped quote added
        // and reopened: a'b becomes 'a'\''b'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

CliRun runCli(const std::vector<std::string>& args, const std::string& input, int limitSeconds) {
    TempDir dir;
    std::ofstream(dir.file("in")) << input;
    std::string command =
        limitSeconds > 0 ? "timeout -k 5 " + std::to_string(limitSeconds) + " " : std::string();
    command += quote(LUMIGRAF_CLI);
    for (const std::string& arg : args) {
        command += " " + quote(arg);
    }
    command += " >" + quote(dir.file("out")) + " 2>" + quote(dir.file("err")) + " <" +
               quote(dir.file("in"));
    const int raw = std::system(command.c_str());
    CliRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = slurp(dir.file("out"));
    run.err = slurp(dir.file("err"));
    return run;
}

} // namespace lumigraf::test
