// Provokes the failures that the built-in data never causes.
//   fixture position N      inserts into a list of two elements at position N
//   fixture allocations N   runs the whole program with memory for N allocations
#include "program.hpp"

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        return EXIT_FAILURE;
    }
    const int number = std::atoi(argv[2]);
    if (String(argv[1]) == "position") {
        platform::startUp();
        insertAt({"a", "b"}, {"c"}, number);
        return EXIT_SUCCESS;
    }
    allocationsLeft = static_cast<std::size_t>(number);
    return programMain();
}
