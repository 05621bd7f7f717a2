/*
 * Formats a time_t as local time through a stack buffer; strftime's returned length sizes the
 * string.
 */
#include "DateFormat.h"

namespace lumigraf {

std::string dateTimeText(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char buffer[32];
    const std::size_t length = std::strftime(buffer, sizeof buffer, DateTimeFormatC, &local);
    return std::string(buffer, length);
}

} // namespace lumigraf
