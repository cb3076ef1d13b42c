// What the program asks of the world around it: start-up, printing and ways to stop.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A view of immutable UTF-8 text, so copying a list never copies the text.
using String = std::string_view;
using StringList = std::vector<String>;

namespace platform {

constexpr int failureStatus = 2;

using Lists = std::initializer_list<std::span<const String>>;

struct Written {
    std::size_t count = 0; // in bytes of UTF-8
    std::string error;     // why text was lost; empty if none was, or nobody was there to read it
};

// Call once, first. From then on an interrupt or a lack of memory ends with `failureStatus`.
void startUp();

// Returns `format` with each "%v" replaced by the next list, as "[a b c]", while both last.
[[nodiscard]] std::string render(String format, Lists lists);

// Hands the rendered text to standard output in one write, which is never retried.
[[nodiscard]] Written print(String format, Lists lists);

// Writes `message` to standard error and ends with `failureStatus`. Allocates nothing.
[[noreturn]] void fail(String message);

// Fails for a position out of range, with a trace of the active calls.
[[noreturn]] void failBounds();

} // namespace platform
