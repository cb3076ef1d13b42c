#include "platform/platform.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

// Every letter below is Cyrillic, including those that look Latin.
constexpr auto startingLetters = std::to_array<String>({"П", "Р", "И", "В", "Е", "Т"});
constexpr auto frontInsertion = std::to_array<String>({"в", "с", "е"});
constexpr auto middleInsertion = std::to_array<String>({"-"});
constexpr auto endInsertion = std::to_array<String>({"ик"});
constexpr String reportFormat = "Исходная строка: %v\nРезультат:\n%v\n%v\n%v\n";

// Returns a new list: `slice` with `insertion` placed before position `index`.
// An `index` outside 0 to the length of `slice`, both included, stops the program.
StringList insertAt(const StringList& slice, const StringList& insertion, std::ptrdiff_t index) {
    StringList result(slice.size() + insertion.size());
    if (index < 0 || index > std::ssize(slice)) {
        platform::failBounds();
    }

    std::copy(slice.begin(), slice.begin() + index, result.begin());
    std::ptrdiff_t filled = index;
    std::copy(insertion.begin(), insertion.end(), result.begin() + filled);
    filled += std::ssize(insertion);
    std::copy(slice.begin() + index, slice.end(), result.begin() + filled);
    return result;
}

int main() {
    platform::startUp();

    const StringList s(startingLetters.begin(), startingLetters.end());
    const StringList x = insertAt(s, {frontInsertion.begin(), frontInsertion.end()}, 0);
    const StringList y = insertAt(s, {middleInsertion.begin(), middleInsertion.end()}, 3);
    const StringList z = insertAt(s, {endInsertion.begin(), endInsertion.end()}, std::ssize(s));

    const platform::Written written = platform::print(reportFormat, {s, x, y, z});
    if (!written.error.empty()) {
        platform::fail("the report could not be written: " + written.error + "\n");
    }
    return 0;
}
