/*
 * Passes on the arguments after the program's name and prints start errors to stderr.
 */
#include "program/Console.h"

#include <cstdio>

std::vector<std::string> OpenConsole(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void ReportStartError(const std::string& line) {
    std::fprintf(stderr, "brenol: %s\n", line.c_str());
}
