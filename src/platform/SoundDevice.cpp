/*
 * Decides whether a sound may be played, throwing EPlatformError if not. The format is tested
 * first, because the rate and length checks after it rely on its values; AvgBytesPerSec and
 * ExtraSize are not looked at.
 */
#include "platform/SoundDevice.h"

#include "platform/Errors.h"
#include "platform/FileNames.h"

void CheckPlayableFormat(const TWaveFormat& format, std::uint64_t dataBytes,
                         std::string_view fileName) {
    const bool pcm = format.FormatTag == WaveFormatPcm;
    const bool bits = format.BitsPerSample == 8 || format.BitsPerSample == 16;
    const bool channels = format.Channels == 1 || format.Channels == 2;
    // 16-bit stereo needs 2 * (16 / 8) = 4 bytes.
    const bool block = format.BlockAlign == format.Channels * (format.BitsPerSample / 8);
    // Passing these tests means BlockAlign is at least 1, which the division below depends on.
    if (pcm && bits && channels && block) {
        if (format.SamplesPerSec < MinSoundRate || format.SamplesPerSec > MaxSoundRate) {
            throw EPlatformError(
                FileErrorMessage("Cannot play sound file", fileName,
                                 "its rate of " + std::to_string(format.SamplesPerSec) +
                                     " Hz is outside the " + std::to_string(MinSoundRate) + " to " +
                                     std::to_string(MaxSoundRate) + " Hz a sound may have"));
        }
        // Whole frames only; a partial one at the end is not counted. At 22050 Hz the limit is 30
        // * 22050 = 661500 frames, or 2646000 bytes of 16-bit stereo.
        const std::uint64_t frames = dataBytes / format.BlockAlign;
        if (frames > std::uint64_t{MaxSoundSeconds} * format.SamplesPerSec) {
            throw EPlatformError(
                FileErrorMessage("Cannot play sound file", fileName,
                                 "it lasts " + std::to_string(frames / format.SamplesPerSec) +
                                     " seconds, longer than the " +
                                     std::to_string(MaxSoundSeconds) + " a sound may last"));
        }
        return;
    }
    // Reached when any of the four format tests failed, so the message lists all the fields
    // involved.
    throw EPlatformError(FileErrorMessage(
        "Cannot play sound file", fileName,
        "its format is format tag " + std::to_string(format.FormatTag) + ", " +
            std::to_string(format.Channels) + " channels, " + std::to_string(format.BitsPerSample) +
            " bits, " + std::to_string(format.SamplesPerSec) + " Hz, block " +
            std::to_string(format.BlockAlign) + "; expected 8- or 16-bit PCM, 1 or 2 channels"));
}
