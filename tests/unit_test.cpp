/*
 * Checks `insertAt` and `platform::render` directly, without writing to standard output. The
 * insertion tests look at memory as well as values: `allocationsLeft`, which the replaced
 * `operator new` lowers, shows how often a call allocates, and data pointers show which text is
 * shared. The rendering tests cover the form of a single list, then the pairing of lists with
 * placeholders.
 */
#include "program.hpp"

#include <gtest/gtest.h>

TEST(InsertAt, MakesANewListInOneExactAllocation) {
    struct Case {
        const char* name;
        StringList slice;
        StringList insertion;
        std::ptrdiff_t index;
        StringList expected;
    };
    const std::vector<Case> cases{
        {"front", {"a", "b", "c"}, {"x", "y"}, 0, {"x", "y", "a", "b", "c"}},
        {"middle", {"a", "b", "c"}, {"x", "y"}, 1, {"a", "x", "y", "b", "c"}},
        {"end", {"a", "b", "c"}, {"x", "y"}, 3, {"a", "b", "c", "x", "y"}},
        {"empty insertion", {"a", "b"}, {}, 1, {"a", "b"}},
        {"empty slice", {}, {"x", "y"}, 0, {"x", "y"}},
        {"both empty", {}, {}, 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        StringList slice = test.slice;
        StringList insertion = test.insertion;
        slice.reserve(8); // room that would tempt an insertion in place

        // Read after the copies and the `reserve`, so that only allocations inside `insertAt`
        // count.
        const std::size_t before = allocationsLeft;
        StringList result = insertAt(slice, insertion, test.index);
        const std::size_t allocations = before - allocationsLeft;

        EXPECT_EQ(result, test.expected);
        EXPECT_EQ(result.capacity(), test.expected.size());
        // An empty result needs no storage, hence no allocation; any other must get its full size
        // at once.
        EXPECT_EQ(allocations, test.expected.empty() ? 0U : 1U);

        result.assign(result.size(), "overwritten"); // would show through shared storage
        EXPECT_EQ(slice, test.slice);
        EXPECT_EQ(insertion, test.insertion);
    }
}

TEST(InsertAt, SharesTheTextOfItsElements) {
    const StringList slice{"first", "last"};
    const StringList insertion{"between"};
    const StringList result = insertAt(slice, insertion, 1);
    // Compares addresses, not characters: a copy of the text would be equal but fail here.
    EXPECT_EQ(result.at(0).data(), slice[0].data());
    EXPECT_EQ(result.at(1).data(), insertion[0].data());
    EXPECT_EQ(result.at(2).data(), slice[1].data());
}

TEST(Render, BracketsAListAndSpacesItsElements) {
    const std::vector<std::pair<StringList, String>> cases{
        {{}, "[]"},
        {{"я"}, "[я]"},
        {{"Т", "ик", "-"}, "[Т ик -]"},
        {{"", "a", ""}, "[ a ]"},
    };
    // Empty elements still get their separators, so {"", "a", ""} becomes "[ a ]".
    for (const auto& [list, expected] : cases) {
        EXPECT_EQ(platform::render("%v", {list}), expected);
    }
}

TEST(Render, ReplacesOnlyThePlaceholdersOfTheFormat) {
    const StringList first{"%v"};
    const StringList second{"b"};
    // "%d" and a lone "%" stay, as does the "%v" that comes from a list: `second` goes to the
    // format's own next placeholder.
    EXPECT_EQ(platform::render("100% %d %v%v\n%", {first, second}), "100% %d [%v][b]\n%");
    // With too few lists the last "%v" remains; with too many, as below, the extra list is
    // dropped.
    EXPECT_EQ(platform::render("%v %v", {second}), "[b] %v");
    EXPECT_EQ(platform::render("%v.", {second, first}), "[b].");
}
