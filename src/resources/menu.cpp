/*
 * Builds the program's main menu as one nested table that ProgramInstance lists among the module's
 * resources. An entry is a label with either a command number and perhaps shortcut text, or a list
 * of further entries that opens below it. Each label passes through Tr once, while the table is
 * being built, so the texts keep the language in force at the first call. The ampersand marks the
 * letter that picks an item from the keyboard.
 */
#include "resources/resources.h"

#include "base/i18n.h"

// Made on first use, after the program has chosen its language.

const MenuResource& MainMenuResource() {
    // The number is what ties an item to its command, and MenuObject also files changed items by
    // it, so numbers other than 0 must stay distinct; they need not follow the order shown, as 308
    // stands before 306. Entries with an empty label and 0 only part the groups. Two shortcuts for
    // one item are separated by a semicolon, as in "Ctrl+Y; Ctrl+Shift+Z".
    static const MenuResource menu{
        "MainMenu",
        {
            {Tr("&Plik"),
             {
                 {Tr("&Wczytaj położenia ładunków"), 302, "Ctrl+O"},
                 {Tr("&Zapisz położenia ładunków"), 303, "Ctrl+S"},
                 {Tr("Zapisz &rysunek..."), 304},
                 {Tr("Kopiuj rysunek do &schowka"), 305},
                 {Tr("Dr&ukuj rysunek..."), 308, "Ctrl+P"},
                 {"", 0},
                 {Tr("Wczytaj s&cenę..."), 306},
                 {Tr("Zapisz sc&enę..."), 307},
                 {Tr("Przykła&dy"),
                  {
                      {Tr("Dipol: linie sił pola i ekwipotencjalne"), 320},
                      {Tr("Kondensator: dwa rzędy ładunków"), 321},
                      {Tr("Ładunek przesunięty: pole nadąża"), 322},
                  }},
                 {"", 0},
                 {Tr("&O programie..."), 301},
                 {"", 0},
                 {Tr("&Koniec pracy"), 300, "Ctrl+Q"},
             }},
            {Tr("&Edycja"),
             {
                 {Tr("&Cofnij"), 500, "Ctrl+Z"},
                 {Tr("&Ponów"), 501, "Ctrl+Y; Ctrl+Shift+Z"},
             }},
            {Tr("Ł&adunek"),
             {
                 {Tr("+5 ładunków elementarnych"), 100},
                 {Tr("+4 ładunki elementarne"), 101},
                 {Tr("+3 ładunki elementarne"), 102},
                 {Tr("+2 ładunki elementarne"), 103},
                 {Tr("+1 ładunek elementarny"), 104},
                 {"", 0},
                 {Tr("-1 ładunek elementarny"), 105},
                 {Tr("-2 ładunki elementarne"), 106},
                 {Tr("-3 ładunki elementarne"), 107},
                 {Tr("-4 ładunki elementarne"), 108},
                 {Tr("-5 ładunków elementarnych"), 109},
                 {"", 0},
                 {Tr("Usuń &wszystkie ładunki"), 110},
                 {Tr("Usuń &ostatni ładunek"), 111},
                 {"", 0},
                 {Tr("Wstaw ładunek w &punkcie..."), 112},
                 {"", 0},
                 {Tr("Prze&suń ładunek"), 401},
             }},
            {Tr("P&ole"),
             {
                 {Tr("Linie &ekwipotencjalne"), 200},
                 {Tr("Linie &sił pola"), 202},
                 {"", 0},
                 {Tr("&Poziomice ekwipotencjalne"), 201},
                 {Tr("&Linie sił pola (automatycznie)"), 203},
                 {"", 0},
                 {Tr("&Ładunek próbny"), 400},
                 {"", 0},
                 {Tr("&Usuń linie"), 210},
                 {"", 0},
                 {Tr("&Wektory pola"), 204},
                 {Tr("Linie sił pola (&każda raz)"), 205},
             }},
            {Tr("&Widok"),
             {
                 {Tr("Powiększenie &1x"), 600, "Ctrl+0"},
                 {Tr("Powiększenie &2x"), 601},
                 {Tr("Powiększenie &3x"), 602},
                 {"", 0},
                 {Tr("Po&większ"), 603, "Ctrl++; Ctrl+="},
                 {Tr("Po&mniejsz"), 604, "Ctrl+-"},
             }},
        },
    };
    // The same object every time, so its address can be kept.
    return menu;
}
