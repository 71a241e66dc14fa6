// The program in each of its languages, chosen by the environment as the user's desktop chooses
// it: one run of this program per language (tests.cmake), the expected texts picked by
// POLTRAX_EXPECT. "C" is the C locale, where every text shows its source: the window Polish,
// the command line English.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/i18n.h"
#include "cli/cli.h"
#include "platform/user/resources_access.h"
#include "support/main_window.h"

namespace fs = std::filesystem;

namespace {

// The constants below fill this by position. Every field but the bar is a string, so two values
// swapped by mistake would still compile: keep the order of the fields and of the initialisers the
// same. A %1 stays in the text until the test puts the file's path there with Fill.
struct Expected {
    std::string language;  // what CurrentLanguage reports
    std::vector<std::string> bar;
    std::string quit_item;
    std::string question;
    std::string error_caption;
    std::string open_failure;  // %1 the file
    std::string partial_load;  // %1 the file: 3 of 5 charges read
    std::string one_of_two;    // %1 the file: 1 of 2 charges read, a word that is no number
    std::string charge_filter;
    std::string usage;    // the first line of --help
    std::string unknown;  // poltrax --render --bogus
};

const Expected kPolish{
    "pl",
    {"&Plik", "&Edycja", "Ł&adunek", "P&ole", "&Widok"},
    "&Koniec pracy",
    "Czy chcesz zakończyć pracę z programem?",
    "Błąd",
    "Nie można otworzyć zbioru %1: nie ma takiego zbioru ani folderu.\n"
    "Układ ładunków na ekranie pozostał bez zmian.",
    "Wczytano 3 z 5 ładunków ze zbioru %1: zbiór kończy się wcześniej, niż zapowiada jego "
    "pierwszy wiersz.",
    "Wczytano 1 z 2 ładunków ze zbioru %1: w wierszu 3 zamiast liczby całkowitej jest „x”.",
    "Ładunki(*.ped)",
    "Użycie: poltrax --render ACTION... [-o CANVAS.png] [--window WINDOW.png]",
    "poltrax: nieznana akcja '--bogus' (zob. --help)\n",
};

const Expected kEnglish{
    "en",
    {"&File", "&Edit", "&Charge", "F&ield", "&View"},
    "&Quit",
    "Do you want to quit the program?",
    "Error",
    "Cannot open the file %1: no such file or folder.\nThe charges on the screen are unchanged.",
    "Read 3 of 5 charges from the file %1: the file ends sooner than its first line announces.",
    "Read 1 of 2 charges from the file %1: line 3 has “x” where a whole number should be.",
    "Charges(*.ped)",
    "Usage: poltrax --render ACTION... [-o CANVAS.png] [--window WINDOW.png]",
    "poltrax: unknown action '--bogus' (see --help)\n",
};

const Expected kUkrainian{
    "uk",
    {"&Файл", "&Редагування", "&Заряд", "&Поле", "&Вигляд"},
    "&Вихід",
    "Бажаєте завершити роботу з програмою?",
    "Помилка",
    "Не вдалося відкрити файл %1: немає такого файлу чи теки.\n"
    "Розташування зарядів на екрані не змінилося.",
    "Завантажено 3 з 5 зарядів з файлу %1: файл закінчується раніше, ніж заявляє його перший "
    "рядок.",
    "Завантажено 1 з 2 зарядів з файлу %1: у рядку 3 замість цілого числа стоїть «x».",
    "Заряди(*.ped)",
    "Використання: poltrax --render ACTION... [-o CANVAS.png] [--window WINDOW.png]",
    "poltrax: невідома дія '--bogus' (див. --help)\n",
};

// Under C the window is the Polish source and the command line the English one.
Expected SourceTexts() {
    // Starts from a copy of the Polish texts and replaces only what differs, so a new window text
    // in kPolish is expected here too, while a new command line text needs its own line below.
    Expected source = kPolish;
    source.language = "";
    source.usage = kEnglish.usage;
    source.unknown = kEnglish.unknown;
    return source;
}

// The choice is made on the first call and kept, so the reference stays good for the whole run. An
// unset variable and a name other than pl, en or uk both give the source texts.
const Expected& Wanted() {
    static const Expected wanted = [] {
        const char* name = std::getenv("POLTRAX_EXPECT");
        const std::string expect = name != nullptr ? name : "";
        if (expect == "pl") return kPolish;
        if (expect == "en") return kEnglish;
        if (expect == "uk") return kUkrainian;
        return SourceTexts();
    }();
    return wanted;
}

// The access letters of the items of one menu (or of the bar), lowered; the texts without one
// are left out.
std::vector<std::string> AccessLetters(const std::vector<std::string>& texts) {
    // Equal letters are kept, not merged: the callers find a clash by comparing this list's size
    // with that of a set made from it.
    std::vector<std::string> letters;
    for (const std::string& text : texts) {
        const std::size_t amp = text.find('&');
        // Skips a text with no mark and one whose mark is the last byte, so the read of the byte
        // after the mark stays inside the text.
        if (amp == std::string::npos || amp + 1 >= text.size()) continue;
        // One UTF-8 character after the mark.
        std::size_t length = 1;
        // The lead byte tells the character's length, and it has to be unsigned: where char is
        // signed, bytes from 0x80 up would be negative and fail every comparison below. The first
        // byte of Ф is 0xD0, which gives a length of 2.
        const unsigned char lead = static_cast<unsigned char>(text[amp + 1]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        std::string letter = text.substr(amp + 1, length);
        // Lower case for the alphabets of the catalogues: ASCII, Polish and Cyrillic letters.
        static const std::map<std::string, std::string> lower = {
            {"Ł", "ł"}, {"Ś", "ś"}, {"Ż", "ż"}, {"Ź", "ź"}, {"Ó", "ó"}, {"Ą", "ą"}, {"Ę", "ę"},
            {"Ć", "ć"}, {"Ń", "ń"}, {"Є", "є"}, {"І", "і"}, {"Ї", "ї"}, {"Ґ", "ґ"}};
        if (length == 1) {
            // tolower is defined only for EOF and values that fit an unsigned char, hence the
            // inner cast.
            letter[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(letter[0])));
        } else if (auto it = lower.find(letter); it != lower.end()) {
            // The table is tried before the arithmetic because its letters lie outside А..Я: Є is
            // U+0404 and its small form U+0454, not 0x20 further on.
            letter = it->second;
        } else if (length == 2) {
            // Cyrillic А..Я is U+0410..U+042F, а..я U+0430..U+044F.
            const unsigned code =
                ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(letter[1]) & 0x3Fu);
            // Ф is D0 A4, which decodes to 0x424; adding 0x20 gives 0x444, written back as D1 84.
            // The lead byte can change as well, so both bytes are built anew. A two-byte letter
            // outside the range is left as it is.
            if (code >= 0x410 && code <= 0x42F) {
                const unsigned low = code + 0x20;
                letter = {static_cast<char>(0xC0 | (low >> 6)),
                          static_cast<char>(0x80 | (low & 0x3F))};
            }
        }
        letters.push_back(letter);
    }
    return letters;
}

class Languages : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs for different languages apart when they go on at the same
        // time, as each removes its folder after every test.
        folder_ = fs::temp_directory_path() / ("poltrax-languages-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path Put(const std::string& name, const std::string& text) {
        const fs::path file = folder_ / name;
        // Binary mode writes each "\r\n" as given on any platform. The temporary stream closes at
        // the end of this statement, so the file is complete before its path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    fs::path folder_;
};

TEST_F(Languages, TheCatalogueOfTheEnvironmentsLanguageIsInUse) {
    EXPECT_EQ(CurrentLanguage(), Wanted().language);
}

TEST_F(Languages, MenuIsTranslatedWithUniqueAccessLettersInEachMenu) {
    MainWindowOn<HeadlessHost> on;
    ASSERT_NE(on.w, nullptr);
    const MenuResource* menu = MenuTemplate(on.host.menu());
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> bar;
    for (const MenuPopupResource& popup : menu->popups) {
        bar.push_back(popup.text);
        std::vector<std::string> items;
        for (const MenuItemResource& item : popup.items) items.push_back(item.text);
        const std::vector<std::string> letters = AccessLetters(items);
        // A set drops repeats, so the sizes agree only when no letter occurs twice. The letters
        // were lowered first, so &P and &p count as a clash.
        EXPECT_EQ(std::set<std::string>(letters.begin(), letters.end()).size(), letters.size())
            << popup.text << " gives an access letter to two items";
    }
    EXPECT_EQ(bar, Wanted().bar);
    const std::vector<std::string> letters = AccessLetters(bar);
    EXPECT_EQ(std::set<std::string>(letters.begin(), letters.end()).size(), letters.size());
    EXPECT_EQ(menu->popups[0].items.back().text, Wanted().quit_item);
}

TEST_F(Languages, ClosingQuestionAndFileBoxesSpeakTheLanguage) {
    MainWindowOn<HeadlessHost> on;
    ASSERT_NE(on.w, nullptr);
    HeadlessHost& host = on.host;

    // The answer is set before the command is pumped, because the question is asked while the
    // command is being handled. Answering No keeps the window alive for the loads that follow.
    host.answer_message_box(IDNO);
    host.post_command(300);
    host.pump();
    ASSERT_EQ(host.message_boxes().size(), 1u);
    EXPECT_EQ(host.message_boxes()[0].text, Wanted().question);
    EXPECT_TRUE(host.main_window_exists());

    const fs::path missing = folder_ / "none.ped";
    const fs::path ended = Put("ended.ped", "5\r\n1 2 1\r\n3 4 1\r\n5 6 1\r\n");
    const fs::path word = Put("word.ped", "2\r\n1 2 1\r\nx 4 1\r\n");
    const std::pair<fs::path, std::string> loads[] = {
        {missing, Wanted().open_failure},
        {ended, Wanted().partial_load},
        {word, Wanted().one_of_two},
    };
    for (const auto& [file, text] : loads) {
        SCOPED_TRACE(file.string());
        host.answer_file_dialog(file.string());
        host.answer_message_box(IDOK);
        host.post_command(302);
        host.pump();
        // Boxes pile up over the whole test, so the newest one belongs to this load.
        EXPECT_EQ(host.message_boxes().back().text, Fill(text, file.string()));
    }
    // Box 0 is the closing question, so box 1 comes from the first load, that of the missing file.
    EXPECT_EQ(host.message_boxes()[1].caption, Wanted().error_caption);
    ASSERT_FALSE(host.file_dialogs().empty());
    EXPECT_EQ(host.file_dialogs()[0].filters.at(0).first, Wanted().charge_filter);
}

TEST_F(Languages, CommandLineHelpAndErrorsSpeakTheLanguage) {
    char program[] = "poltrax";
    char help[] = "--help";
    // The arrays are writable and the list ends in a null pointer, as in the argv that main
    // receives; the count passed leaves that null out.
    char* help_argv[] = {program, help, nullptr};
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunCommandLine(2, help_argv), 0);
    const std::string usage = ::testing::internal::GetCapturedStdout();
    // Only the first line is compared, so the rest of the help may change freely. With no line
    // break at all, find gives npos and the whole output is compared.
    EXPECT_EQ(usage.substr(0, usage.find('\n')), Wanted().usage);

    char render[] = "--render";
    char bogus[] = "--bogus";
    char* bad_argv[] = {program, render, bogus, nullptr};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunCommandLine(3, bad_argv), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), Wanted().unknown);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // This comes before the tests run, since they compare texts in the language it sets up. The
    // folder is joined to "/locale" by the compiler, so the macro must be a string literal.
    InitLanguage(POLTRAX_BINARY_DIR "/locale");
    return RUN_ALL_TESTS();
}
