#include "platform/FileNames.h"

#include <filesystem>
#include <system_error>

std::string NativePath(std::string_view gameName) {
    std::string path(gameName);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

std::string FileErrorMessage(std::string_view what, std::string_view gameName,
                             std::string_view reason) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(NativePath(gameName), ec);
    std::string looked = ec ? std::string("the current directory") : folder.parent_path().string();
    std::string message(what);
    message += " \"";
    message += NativePath(gameName);
    message += "\" (looked in ";
    message += looked;
    message += ")";
    if (!reason.empty()) {
        message += ": ";
        message += reason;
    }
    message += '\n';
    message += DataFileHint;
    return message;
}
