/*
 * Breaks a time into local calendar fields with the reentrant localtime_s.
 */
#include "platform/LocalTime.h"

std::tm LocalTime(std::time_t seconds) {
    std::tm local{};
    localtime_s(&local, &seconds);
    return local;
}
