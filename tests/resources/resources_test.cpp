/*
 * Holds the program's built-in cursors, icon and main menu, reached through ProgramInstance(), to
 * fixed expectations. The pictures are 32 strings of 32 characters, one character a pixel, so the
 * tests check a row's pointer and length before they rely on its columns. The menu is compared
 * entry by entry with a full copy written out here, so a change to a text, its place, a command or
 * a shortcut has to be made in both. The tests only read these tables and share no state, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "resources/resources.h"

namespace {

// Gives the first cursor with this id, or null when none has it, so callers assert on the result
// before using it.
const CursorResource* FindCursor(int id) {
    for (const CursorResource* c : ProgramInstance()->cursors)
        if (c->id == id) return c;
    return nullptr;
}

TEST(Cursors, SixWellFormedPicturesWithTheirHotSpots) {
    struct Case {
        int id;
        int hot_x, hot_y;
    };
    // With exactly six entries and six different ids looked up below, finding them all also proves
    // that no id occurs twice and no other cursor is present.
    ASSERT_EQ(ProgramInstance()->cursors.size(), 6u);
    for (const Case& want : {Case{100, 10, 9}, Case{101, 0, 0}, Case{102, 0, 0}, Case{103, 15, 15},
                             Case{104, 0, 0}, Case{105, 18, 15}}) {
        SCOPED_TRACE("cursor " + std::to_string(want.id));
        const CursorResource* c = FindCursor(want.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->hot_x, want.hot_x);
        EXPECT_EQ(c->hot_y, want.hot_y);
        std::set<char> used;
        for (int y = 0; y < 32; ++y) {
            ASSERT_NE(c->rows[y], nullptr) << "row " << y;
            ASSERT_EQ(std::strlen(c->rows[y]), 32u) << "row " << y;
            for (int x = 0; x < 32; ++x) {
                // strchr would also find the terminating zero of its set; the length check above
                // rules that out, since no zero can then stand in the first 32 places.
                ASSERT_NE(std::strchr(".#o^", c->rows[y][x]), nullptr) << x << "," << y;
                used.insert(c->rows[y][x]);
            }
        }
        // The pointer's own pixel is part of the picture.
        EXPECT_NE(c->rows[c->hot_y][c->hot_x], '.');
        // Every picture has black and white parts, and all but the hand an inverting one.
        if (want.id == 105)
            EXPECT_EQ(used, (std::set<char>{'.', '#', 'o'}));
        else
            EXPECT_EQ(used, (std::set<char>{'.', '#', 'o', '^'}));
    }
}

TEST(Cursors, CrossHairsRunThroughTheHotSpot) {
    // Cursor 100 has its hot spot at (10, 9), so row 9 and column 10 must be free of '.' from edge
    // to edge; for cursor 103 it is row 15 and column 15.
    for (int id : {100, 103}) {
        SCOPED_TRACE("cursor " + std::to_string(id));
        const CursorResource* c = FindCursor(id);
        ASSERT_NE(c, nullptr);
        for (int i = 0; i < 32; ++i) {
            // Only the disc of the test-charge cursor covers the hair.
            EXPECT_NE(c->rows[c->hot_y][i], '.') << "column " << i;
            EXPECT_NE(c->rows[i][c->hot_x], '.') << "row " << i;
        }
    }
}

TEST(Icon, SixteenColoursOneDigitAPixelOnATransparentGround) {
    ASSERT_EQ(ProgramInstance()->icons.size(), 1u);
    const IconResource* icon = ProgramInstance()->icons[0];
    EXPECT_STREQ(icon->name, "ProgramIcon");
    std::set<int> used;
    for (int y = 0; y < 32; ++y) {
        ASSERT_NE(icon->rows[y], nullptr);
        ASSERT_EQ(std::strlen(icon->rows[y]), 32u) << "row " << y;
        for (int x = 0; x < 32; ++x) {
            if (icon->rows[y][x] == '.') continue;
            const char* digits = "0123456789abcdef";
            // A digit's place in the string is its palette index: 'a' is found at offset 10 and so
            // stands for palette[10]. Capital letters are refused.
            const char* at = std::strchr(digits, icon->rows[y][x]);
            ASSERT_NE(at, nullptr) << x << "," << y;
            // Colours are collected, not digits, so two palette entries of the same colour count
            // once.
            used.insert(icon->palette[at - digits]);
        }
    }
    // The band across the middle is the picture; above and below it the desktop shows.
    for (int x = 0; x < 32; ++x) {
        EXPECT_EQ(icon->rows[0][x], '.');
        EXPECT_EQ(icon->rows[31][x], '.');
        EXPECT_NE(icon->rows[16][x], '.');
    }
    // These four must occur somewhere in the picture; further colours are allowed.
    for (COLORREF colour :
         {RGB(0, 0, 0), RGB(255, 255, 255), RGB(128, 128, 128), RGB(192, 192, 192)})
        EXPECT_TRUE(used.count(colour)) << std::hex << colour;
}

TEST(Menu, MatchesTheProgramsCommands) {
    struct Item {
        std::string text;
        int command;
        // Empty for an entry without a shortcut; several for one entry stand in one string, parted
        // by "; ".
        std::string shortcuts = "";
    };
    struct Popup {
        std::string text;
        std::vector<Item> items;
    };
    // Entries stand in menu order, which is not the order of the commands: 308 comes before 306.
    // The & marks are part of the compared text.
    const std::vector<Popup> want = {
        {"&Plik",
         {{"&Wczytaj położenia ładunków", 302, "Ctrl+O"},
          {"&Zapisz położenia ładunków", 303, "Ctrl+S"},
          {"Zapisz &rysunek...", 304},
          {"Kopiuj rysunek do &schowka", 305},
          {"Dr&ukuj rysunek...", 308, "Ctrl+P"},
          {"", 0},
          {"Wczytaj s&cenę...", 306},
          {"Zapisz sc&enę...", 307},
          {"Przykła&dy", 0},
          {"", 0},
          {"&O programie...", 301},
          {"", 0},
          {"&Koniec pracy", 300, "Ctrl+Q"}}},
        {"&Edycja", {{"&Cofnij", 500, "Ctrl+Z"}, {"&Ponów", 501, "Ctrl+Y; Ctrl+Shift+Z"}}},
        {"Ł&adunek",
         {{"+5 ładunków elementarnych", 100},
          {"+4 ładunki elementarne", 101},
          {"+3 ładunki elementarne", 102},
          {"+2 ładunki elementarne", 103},
          {"+1 ładunek elementarny", 104},
          {"", 0},
          {"-1 ładunek elementarny", 105},
          {"-2 ładunki elementarne", 106},
          {"-3 ładunki elementarne", 107},
          {"-4 ładunki elementarne", 108},
          {"-5 ładunków elementarnych", 109},
          {"", 0},
          {"Usuń &wszystkie ładunki", 110},
          {"Usuń &ostatni ładunek", 111},
          {"", 0},
          {"Wstaw ładunek w &punkcie...", 112},
          {"", 0},
          {"Prze&suń ładunek", 401}}},
        {"P&ole",
         {{"Linie &ekwipotencjalne", 200},
          {"Linie &sił pola", 202},
          {"", 0},
          {"&Poziomice ekwipotencjalne", 201},
          {"&Linie sił pola (automatycznie)", 203},
          {"", 0},
          {"&Ładunek próbny", 400},
          {"", 0},
          {"&Usuń linie", 210},
          {"", 0},
          {"&Wektory pola", 204},
          {"Linie sił pola (&każda raz)", 205}}},
        {"&Widok",
         {{"Powiększenie &1x", 600, "Ctrl+0"},
          {"Powiększenie &2x", 601},
          {"Powiększenie &3x", 602},
          {"", 0},
          {"Po&większ", 603, "Ctrl++; Ctrl+="},
          {"Po&mniejsz", 604, "Ctrl+-"}}},
    };
    ASSERT_EQ(ProgramInstance()->menus.size(), 1u);
    const MenuResource& menu = *ProgramInstance()->menus[0];
    // Compares addresses: the instance must list the very object MainMenuResource() returns, not
    // an equal copy.
    EXPECT_EQ(&menu, &MainMenuResource());
    EXPECT_STREQ(menu.name, "MainMenu");
    ASSERT_EQ(menu.popups.size(), want.size());
    for (size_t p = 0; p < want.size(); ++p) {
        EXPECT_EQ(menu.popups[p].text, want[p].text);
        // Stops the test on a different count, because the loop below indexes the menu by the
        // wanted list's length.
        ASSERT_EQ(menu.popups[p].items.size(), want[p].items.size()) << want[p].text;
        for (size_t i = 0; i < want[p].items.size(); ++i) {
            EXPECT_EQ(menu.popups[p].items[i].text, want[p].items[i].text);
            EXPECT_EQ(menu.popups[p].items[i].command, want[p].items[i].command)
                << want[p].items[i].text;
            // A null pointer means no shortcut and is turned into "" before the comparison, as a
            // null must not be compared with a std::string.
            const char* shortcuts = menu.popups[p].items[i].shortcuts;
            EXPECT_EQ(shortcuts != nullptr ? shortcuts : "", want[p].items[i].shortcuts)
                << want[p].items[i].text;
        }
    }
}

// However many entries the menu gains, no two share a command.
TEST(Menu, GivesEveryItemACommandOfItsOwn) {
    // One set serves all popups, so a command repeated in two different menus is caught too.
    // Command 0 is left out because many entries share it.
    std::set<int> seen;
    for (const MenuPopupResource& popup : MainMenuResource().popups)
        for (const MenuItemResource& item : popup.items)
            if (item.command != 0) {
                EXPECT_TRUE(seen.insert(item.command).second) << item.text;
            }
}

}  // namespace
