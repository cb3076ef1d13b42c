#pragma once

#include "platform/platform.hpp"

// From src/main.cpp, whose `main` is renamed for the tests.
StringList insertAt(const StringList& slice, const StringList& insertion, std::ptrdiff_t index);
int programMain();

// From allocator.cpp. Each allocation takes one; at zero there is no more memory.
extern std::size_t allocationsLeft;
