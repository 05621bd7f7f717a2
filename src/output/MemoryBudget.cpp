/*
 * Works out how many bytes a batch may use by default. Each helper gives a number of bytes, or
 * kUnlimited when its limit is not set or cannot be read, so the smallest value decides and a
 * missing one drops out.
 */
#include "MemoryBudget.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <sys/resource.h>

namespace lumigraf {

namespace {

constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

std::size_t memAvailable() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::size_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:") {
            return kilobytes * 1024;
        }
    }
    return kUnlimited;
}

std::size_t limitOf(int resource) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return kUnlimited;
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t numberIn(const char* path) {
    std::ifstream file(path);
    std::size_t value = 0;
    if (file >> value) {
        return value;
    }
    return kUnlimited; // missing, or "max"
}

std::size_t controlGroupRoom() {
    const std::size_t limit = numberIn("/sys/fs/cgroup/memory.max");
    if (limit == kUnlimited) {
        return kUnlimited;
    }
    const std::size_t used = numberIn("/sys/fs/cgroup/memory.current");
    // With a limit of 8 GiB and 6 GiB used, 2 GiB are left. When the use is unknown or above the
    // limit, a quarter of the limit is taken.
    return used == kUnlimited || used > limit ? limit / 4 : limit - used;
}

} // namespace

std::size_t defaultMemoryBudget() {
    std::size_t room =
        std::min({memAvailable(), limitOf(RLIMIT_AS), limitOf(RLIMIT_DATA), controlGroupRoom()});
    // With no limit known, 4 GiB are assumed, which gives a budget of 2 GiB. The 64 MiB floor
    // applies once the room is below 128 MiB.
    if (room == kUnlimited) {
        room = std::size_t(4) << 30;
    }
    return std::max<std::size_t>(room / 2, std::size_t(64) << 20);
}

} // namespace lumigraf
