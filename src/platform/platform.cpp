/*
 * Turns lists into text, passes it to the os functions and ends the process when it cannot go on.
 * Printing renders everything first and writes it in one call, so a write error comes back to the
 * caller as a value. Running out of memory and a position out of range both end in `fail`, which
 * does not return.
 */
#include "platform.hpp"

#include "os.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace platform {
namespace {

// The separator is empty only before the first element, so {"a", "b"} gives "[a b]" and an empty
// list "[]".
void appendList(std::string& text, std::span<const String> list) {
    text += '[';
    String separator;
    for (const String element : list) {
        text += separator;
        text += element;
        separator = " ";
    }
    text += ']';
}

std::string hexadecimal(std::uintptr_t value) {
    // Two digits per byte fit the largest value; `to_chars` adds no terminator, so `end` marks the
    // length.
    std::array<char, 2 * sizeof value> digits{};
    char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
    return "0x" + std::string(digits.data(), end);
}

} // namespace

void startUp() {
    os::startUp();
    // The handler must not return normally, or `operator new` would retry the allocation.
    std::set_new_handler([] { fail("fatal error: out of memory\n"); });
}

std::string render(String format, Lists lists) {
    constexpr String placeholder = "%v";
    std::string text;
    for (const auto list : lists) {
        const std::size_t position = format.find(placeholder);
        if (position == String::npos) {
            break;
        }
        text += format.substr(0, position);
        appendList(text, list);
        // Only the rest of `format` is searched next, so a "%v" inside an element stays as it is.
        format.remove_prefix(position + placeholder.size());
    }
    text += format;
    return text;
}

Written print(String format, Lists lists) {
    const std::string text = render(format, lists);
    Written written = os::writeOutput(text);
    if (written.error.empty() && written.count < text.size()) {
        written.error = "only part of the text was taken";
    }
    return written;
}

void fail(String message) {
    os::writeError(message);
    std::_Exit(failureStatus);
}

void failBounds() {
    std::string message = "panic: runtime error: slice bounds out of range\n"
                          "\n"
                          "active calls, innermost first:\n";
    // Calls beyond the innermost 32 are left out of the trace.
    std::array<void*, 32> frames{};
    for (const void* frame : std::span(frames).first(os::captureStack(frames))) {
        // A return address may already belong to the next function; one byte back is the call.
        message += "  " + hexadecimal(reinterpret_cast<std::uintptr_t>(frame) - 1) + '\n';
    }
    fail(message);
}

} // namespace platform
