// How the command line reads its numbers and finds its actions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/actions.h"

TEST(Arguments, NumbersAreWholeSixteenBitWordsSeparatedByCommas) {
    struct Case {
        const char* text;
        std::size_t count;
        bool ok;
        std::vector<int> want;
    };
    // The range ends at -32768 and 32767, so 32768 and -32769 each miss it by one. The count must
    // match exactly: two numbers are refused where three are wanted, and three where two are.
    const Case cases[] = {
        {"400,300", 2, true, {400, 300}},
        {"-32768,32767", 2, true, {-32768, 32767}},
        {"+5,-0,7", 3, true, {5, 0, 7}},
        {"1,2,0", 3, true, {1, 2, 0}},
        {"32768,0", 2, false, {}},
        {"0,-32769", 2, false, {}},
        {"99999999999999999999,0", 2, false, {}},
        {"1,2", 3, false, {}},
        {"1,2,3", 2, false, {}},
        {"1,,2", 3, false, {}},
        {"1,2,", 3, false, {}},
        {",1,2", 3, false, {}},
        {"1, 2", 2, false, {}},
        {" 1,2", 2, false, {}},
        {"1.5,2", 2, false, {}},
        {"0x10,2", 2, false, {}},
        {"+-1,2", 2, false, {}},
        {"++1,2", 2, false, {}},
        {"-,2", 2, false, {}},
        {"", 2, false, {}},
    };
    for (const Case& c : cases) {
        // No case expects 42, so an accepted text must replace the old contents rather than add to
        // them, and a refused one must not leave the numbers it read before the mistake.
        std::vector<int> values = {42};
        EXPECT_EQ(ParseWords(c.text, c.count, values), c.ok) << '"' << c.text << '"';
        if (c.ok)
            EXPECT_EQ(values, c.want) << c.text;
        else
            EXPECT_EQ(values, std::vector<int>{42}) << "a refused text changed the values";
    }
}

TEST(Arguments, EveryActionIsFoundByItsOptionAndReadsItsArgument) {
    ASSERT_FALSE(Actions().empty());
    for (const ActionEntry& entry : Actions()) {
        // Compares addresses, not contents: if two entries shared one option, the lookup could
        // return only one of them and the other would fail here.
        EXPECT_EQ(FindAction(entry.option), &entry);
        // An action that takes an argument has both a parser and a placeholder; one that takes
        // none has neither.
        EXPECT_EQ(entry.parse == nullptr, entry.placeholder == nullptr) << entry.option;
        EXPECT_NE(entry.play, nullptr) << entry.option;
    }
    EXPECT_EQ(FindAction("--charges"), nullptr);
    EXPECT_EQ(FindAction("charge"), nullptr);

    ActionArguments a;
    ASSERT_TRUE(FindAction("--charge")->parse("10,-20,-3", a));
    EXPECT_EQ(a.numbers, (std::vector<int>{10, -20, -3}));
    poltrax::Result<> refused = FindAction("--charge")->parse("10,-20", a);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.failure().reason.find("10,-20"), std::string::npos)
        << refused.failure().reason;
    EXPECT_FALSE(FindAction("--equipotential")->parse("1,2,3", a));
}
