// What each operating system's file provides to platform.cpp.
#pragma once

#include "platform.hpp"

namespace platform::os {

// Prepares standard output, and makes an interrupt end the process silently with `failureStatus`.
void startUp();

// One write to standard output. Taking only part of `text` shows in the count alone;
// where the output is missing or its reader has gone, all of `text` counts as taken.
Written writeOutput(String text);

// Writes ASCII to standard error without allocating. A failure has nowhere to be reported.
void writeError(String text);

// Fills `frames` with the return addresses of the active calls, innermost first; returns how many.
std::size_t captureStack(std::span<void*> frames);

} // namespace platform::os
