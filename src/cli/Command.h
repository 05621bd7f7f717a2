#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace lumigraf::cli {

enum ExitCode { kSuccess = 0, kWorkFailed = 1, kBadUsage = 2 };

// Bad command-line words: reported with a pointer to --help, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Command {
    const char* name;
    const char* summary;
    const char* help; // the full text of `lumigraf-cli NAME --help`
    int (*run)(const std::vector<std::string>& args);
};

const std::vector<Command>& allCommands();

int runInfo(const std::vector<std::string>& args);
int runConvert(const std::vector<std::string>& args);
int runRender(const std::vector<std::string>& args);
int runTemplate(const std::vector<std::string>& args);
int runBatch(const std::vector<std::string>& args);

} // namespace lumigraf::cli
