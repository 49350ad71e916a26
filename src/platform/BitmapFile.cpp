/*
 * Loads a bitmap file in two steps, reading its bytes and then decoding them, and turns decoding
 * failures into errors that name the file.
 */
#include "platform/BitmapFile.h"

#include "codec/BitmapCodec.h"
#include "platform/Errors.h"
#include "platform/FileNames.h"
#include "platform/GameFile.h"

#include <new>
#include <string>

TBitmapData DecodeBitmap(std::span<const std::uint8_t> bytes, std::string_view gameName) {
    try {
        return DecodeBitmapBytes(bytes);
    } catch (const EInvalidGraphic& error) {
        throw EInvalidGraphic(FileErrorMessage("Invalid bitmap file", gameName, error.what()));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("load the picture " + NativePath(gameName));
    }
}

TBitmapData ReadBitmapFile(std::string_view gameName) {
    TGameFile file(gameName);
    // Checked before reading, so an oversized file is refused without loading its contents. The
    // limit is 16777216 + 65536 = 16842752 bytes, and a file of exactly that size passes.
    if (file.Size() > MaxBitmapFileBytes) {
        throw EInvalidGraphic(
            FileErrorMessage("Invalid bitmap file", gameName,
                             "too large: " + std::to_string(file.Size()) + " bytes"));
    }
    return DecodeBitmap(file.ReadToEnd(MaxBitmapFileBytes), gameName);
}
