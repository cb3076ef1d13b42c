#include "program.hpp"

#include <cstdint>
#include <cstdlib>
#include <new>

std::size_t allocationsLeft = SIZE_MAX;

// Meets a lack of memory as the standard operator does: the handler if there is one, else a throw.
void* operator new(std::size_t size) {
    while (true) {
        if (void* memory = allocationsLeft > 0 ? std::malloc(size) : nullptr) {
            --allocationsLeft;
            return memory;
        }
        if (std::get_new_handler() == nullptr) {
            throw std::bad_alloc();
        }
        std::get_new_handler()();
    }
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
