// Bad input must fail with an error that says what was wrong with which file:
//
//   EXPECT_TRUE(ThrowsNaming<EFOpenError>([&] { ReadBitmapFile(name); }, "Images/Nope.bmp"));
//
// holds when the call throws E and E's message holds every text given. Another exception
// goes through, and gtest reports it as the test's own.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

template <class E, class Fn, class... Texts>
testing::AssertionResult ThrowsNaming(Fn&& call, const Texts&... texts) {
    try {
        call();
    } catch (const E& error) {
        const std::string message = error.what();
        std::string missing;
        for (const std::string_view text : std::initializer_list<std::string_view>{texts...}) {
            if (message.find(text) == std::string::npos) {
                missing += " '" + std::string(text) + "'";
            }
        }
        if (!missing.empty()) {
            return testing::AssertionFailure()
                   << "the message does not name" << missing << ": " << message;
        }
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "no error";
}
