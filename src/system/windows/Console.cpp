#include "program/Console.h"

#include <cstdio>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// after windows.h, whose types it uses
#include <shellapi.h>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(size - 1));
    return out;
}

std::wstring Utf16(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 1) {
        return {};
    }
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
    out.resize(static_cast<std::size_t>(size - 1));
    return out;
}

// A stream the starter left unset (a command prompt gives a window program none) goes to
// the console; one redirected to a file or a pipe stays there.
void ToConsole(DWORD which, FILE* stream, const char* mode) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        [[maybe_unused]] FILE* reopened = std::freopen("CONOUT$", mode, stream);
    }
}

} // namespace

std::vector<std::string> OpenConsole(int argc, char** argv) {
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        ToConsole(STD_OUTPUT_HANDLE, stdout, "w");
        ToConsole(STD_ERROR_HANDLE, stderr, "w");
    }
    // argv is in the ANSI code page, which cannot spell every file name.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return std::vector<std::string>(argv + 1, argv + argc);
    }
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
        args.push_back(Utf8(wide[i]));
    }
    LocalFree(wide);
    return args;
}

void ReportStartError(const std::string& line) {
    std::fprintf(stderr, "brenol: %s\n", line.c_str());
    std::fflush(stderr);
    MessageBoxW(nullptr, Utf16(line).c_str(), L"Brenol", MB_OK | MB_ICONERROR);
}
