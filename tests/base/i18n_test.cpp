// Numbers and names placed into a text by position.

#include <gtest/gtest.h>

#include <string>

#include "base/i18n.h"

TEST(Fill, PlacesEachArgumentWhereItsNumberStands) {
    struct Case {
        const char* pattern;
        std::string want;
    };
    const Case cases[] = {
        {"Wczytano %1 z %2 ładunków ze zbioru %3.", "Wczytano 3 z 5 ładunków ze zbioru a.ped."},
        // A translation may put them in another order, or use one twice.
        {"%3: %2 of %1", "a.ped: 5 of 3"},
        {"%1, %1", "3, 3"},
        // A sign that numbers no argument, or none given, stays as written.
        {"100% %4 %0 %", "100% %4 %0 %"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Fill(c.pattern, 3, 5L, "a.ped"), c.want) << c.pattern;
}

TEST(Fill, AnArgumentIsNotReadAsAPattern) {
    EXPECT_EQ(Fill("%1 and %2", std::string("%2"), "x"), "%2 and x");
}

TEST(Tr, WithoutACatalogueEachTextIsItsSource) {
    EXPECT_STREQ(Tr("Błąd"), "Błąd");
    EXPECT_STREQ(TrEnN("one charge", "%1 charges", 1), "one charge");
    EXPECT_STREQ(TrEnN("one charge", "%1 charges", 2), "%1 charges");
    EXPECT_EQ(CurrentLanguage(), "");
}
