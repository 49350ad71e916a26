#include "program/GameFolder.h"

#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

void EnterGameFolder() {
    std::wstring exe(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()))) ==
           exe.size()) {
        exe.resize(exe.size() * 2);
    }
    exe.resize(length);
    // A folder that cannot be entered shows in the message about the first missing file.
    if (const std::size_t slash = exe.find_last_of(L"\\/"); slash != std::wstring::npos) {
        SetCurrentDirectoryW(exe.substr(0, slash + 1).c_str());
    }
}
