#pragma once
// The local time of day, asked in the way this system's C library keeps safe for threads.

#include <ctime>

std::tm LocalTime(std::time_t seconds);
