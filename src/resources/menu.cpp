#include "resources/resources.h"

const MenuResource& MainMenuResource() {
    static const MenuResource menu{
        "MainMenu",
        {
            {"&Plik",
             {
                 {"&Wczytaj położenia ładunków", 302, "Ctrl+O"},
                 {"&Zapisz położenia ładunków", 303, "Ctrl+S"},
                 {"Zapisz &rysunek...", 304},
                 {"Kopiuj rysunek do &schowka", 305},
                 {"", 0},
                 {"&O programie...", 301},
                 {"", 0},
                 {"&Koniec pracy", 300, "Ctrl+Q"},
             }},
            {"Ł&adunek",
             {
                 {"+5 ładunków elementarnych", 100},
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
             }},
            {"P&ole",
             {
                 {"Linie &ekwipotencjalne", 200},
                 {"Linie &sił pola", 202},
                 {"", 0},
                 {"&Poziomice ekwipotencjalne", 201},
                 {"&Linie sił pola (automatycznie)", 203},
                 {"", 0},
                 {"&Ładunek próbny", 400},
                 {"", 0},
                 {"&Usuń linie", 210},
             }},
        },
    };
    return menu;
}
