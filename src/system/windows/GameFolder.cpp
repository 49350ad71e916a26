#include "program/GameFolder.h"

#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

struct TGameFolder::TPlace {
    // The exe's folder, with its last backslash.
    std::wstring Name;
};

TGameFolder::TGameFolder() : Place(std::make_unique<TPlace>()) {}

TGameFolder::~TGameFolder() = default;

bool TGameFolder::Find() {
    std::wstring exe(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()))) ==
           exe.size()) {
        exe.resize(exe.size() * 2);
    }
    exe.resize(length);
    if (const std::size_t slash = exe.find_last_of(L"\\/"); slash != std::wstring::npos) {
        Place->Name = exe.substr(0, slash + 1);
    }
    return true;
}

bool TGameFolder::Enter() const {
    // A folder that cannot be entered shows in the message about the first missing file.
    if (!Place->Name.empty()) {
        SetCurrentDirectoryW(Place->Name.c_str());
    }
    return true;
}
