/*
 * Adds the user and system processor time of the whole process, all its threads included, in
 * seconds.
 */
#include "program/ProcessorTime.h"

#include <sys/resource.h>

double ProcessorSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}
