// Loading and saving the charge table through the file commands and their dialogs.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "fixture.h"
#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;

// The defaulted equality lets whole tables be compared with EXPECT_EQ, which checks length, order
// and all three numbers at once.
struct Charge {
    int x, y, q;
    friend bool operator==(const Charge&, const Charge&) = default;
};

// Gives each test a temporary folder of its own, so a test may count the files in it, and wraps
// the load and save commands together with their dialog answers.
class FilesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // mkdtemp replaces the six X characters in place, so the string must be writable and holds
        // the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "poltrax-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        fs::remove_all(folder);
        MainWindowTest::TearDown();
    }

    // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end of
    // its statement, so the file is complete before the path is returned.
    fs::path Put(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    // Chooses no tool itself: the charge tool must be active already, or the click does something
    // other than add a charge.
    void Place(int x, int y, int q) {
        w->NewQ = static_cast<std::int16_t>(q);
        ClickCanvas(x, y);
    }
    // Only the first NQ entries count; whatever the array holds beyond them is ignored.
    std::vector<Charge> Table() const {
        std::vector<Charge> table;
        for (int i = 0; i < w->NQ; ++i) table.push_back({w->Q[i].x, w->Q[i].y, w->Q[i].q});
        return table;
    }
    void Load(const fs::path& file) {
        // The answer is queued first because the command opens its dialog and finishes the load
        // before Command returns.
        host.answer_file_dialog(file.string());
        Command(CM_FILELOAD);
    }
    void Save(const fs::path& file) {
        host.answer_file_dialog(file.string());
        Command(CM_FILESAVE);
    }
    // A layout with a drawn line, as a user leaves it.
    void MakeLayout() {
        Place(300, 400, 2);
        Place(500, 400, -1);
        Place(420, 250, 4);
        // The line exists only as pixels, not in the table. That lets a test tell an untouched
        // canvas from one redrawn from the same charges.
        Command(CM_VLINES);
        ClickCanvas(260, 400);
        // Back to the charge tool, so that a later Place adds a charge again.
        Command(104);
    }
    // The canvas a fresh grid with the given charges drawn on it shows.
    std::vector<COLORREF> CanvasOf(const std::vector<Charge>& charges) {
        // Swaps the given charges into the table, lets CM_CLEAR draw them on a new grid, copies
        // the pixels and puts the old table back. Only the table is restored: the window's canvas
        // keeps the new picture, so a caller that needs the earlier pixels must copy them first.
        const std::vector<Charge> kept = Table();
        w->NQ = 0;
        for (const Charge& c : charges) w->Q[w->NQ++].Set(c.x, c.y, c.q);
        Command(CM_CLEAR);
        std::vector<COLORREF> bits = CanvasBits();
        w->NQ = 0;
        for (const Charge& c : kept) w->Q[w->NQ++].Set(c.x, c.y, c.q);
        return bits;
    }

    fs::path folder;
};

// The charges of MakeLayout in the order they are placed there; the two must be changed together.
const std::vector<Charge> kLayout = {{300, 400, 2}, {500, 400, -1}, {420, 250, 4}};

TEST_F(FilesTest, TheDialogsOfferChargeFilesFirstAndStartInTheCurrentFolder) {
    // One cancel for each of the two dialogs opened below.
    host.cancel_file_dialog();
    host.cancel_file_dialog();
    Command(CM_FILELOAD);
    Command(CM_FILESAVE);
    ASSERT_EQ(host.file_dialogs().size(), 2u);
    const std::vector<std::pair<std::string, std::string>> filters = {
        {"Ładunki(*.ped)", "*.ped"}, {"Wszystkie zbiory(*.*)", "*.*"}};
    for (const FileDialogRequest& asked : host.file_dialogs()) {
        EXPECT_EQ(asked.filters, filters);
        // Filter indexes count from 1, so this is the *.ped entry.
        EXPECT_EQ(asked.filter_index, 1);
        EXPECT_EQ(asked.initial_dir, "");
        EXPECT_TRUE(asked.path_must_exist);
    }
    EXPECT_FALSE(host.file_dialogs()[0].save);
    EXPECT_TRUE(host.file_dialogs()[0].file_must_exist);
    // Saving a new layout needs the name of a file that is not there yet.
    EXPECT_TRUE(host.file_dialogs()[1].save);
    EXPECT_FALSE(host.file_dialogs()[1].file_must_exist);
    // A bare name saved gets the extension the load dialog shows first.
    EXPECT_EQ(host.file_dialogs()[0].default_extension, "");
    EXPECT_EQ(host.file_dialogs()[1].default_extension, "ped");
}

TEST_F(FilesTest, CancellingChangesNothing) {
    // The drawn line matters here: even a harmless-looking redraw from the unchanged table would
    // erase it and fail the comparison.
    MakeLayout();
    const std::vector<COLORREF> before = CanvasBits();
    host.cancel_file_dialog();
    Command(CM_FILELOAD);
    host.cancel_file_dialog();
    Command(CM_FILESAVE);
    EXPECT_EQ(Table(), kLayout);
    EXPECT_EQ(CanvasBits(), before);
    EXPECT_TRUE(host.message_boxes().empty());
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(FilesTest, SaveWritesTheExampleBytesExactly) {
    Place(300, 400, 2);
    Place(500, 400, -1);
    Save(folder / "dipol.ped");
    // The format is the count, then one row of x, y and q per charge in table order. Each row ends
    // in CR LF, the last one too.
    EXPECT_EQ(Contents(folder / "dipol.ped"), "2\r\n300 400 2\r\n500 400 -1\r\n");
    EXPECT_TRUE(host.message_boxes().empty());
}

TEST_F(FilesTest, SaveThenLoadGivesTheTableInOrderWithTheDrawnLinesGone) {
    MakeLayout();
    const std::vector<COLORREF> lines = CanvasBits();
    Save(folder / "uklad");  // a name without extension is used as typed
    ASSERT_TRUE(fs::exists(folder / "uklad"));
    const std::vector<COLORREF> saved_canvas = CanvasBits();
    EXPECT_EQ(saved_canvas, lines) << "saving leaves the canvas alone";

    // Something else on the screen, then the file back.
    Command(CM_REMOVEALLQ);
    // A charge that is not in the saved file, so a load that did nothing or merely appended would
    // show in the table.
    Place(100, 100, -5);
    // A load replaces charges and canvas only; the chosen tool, the next charge and the scroll
    // position must survive it.
    const std::int16_t tool = w->Tool, new_q = w->NewQ, sx = w->ScrollX, sy = w->ScrollY;
    Load(folder / "uklad");
    EXPECT_EQ(Table(), kLayout);
    EXPECT_TRUE(host.message_boxes().empty());
    EXPECT_EQ(w->Tool, tool);
    EXPECT_EQ(w->NewQ, new_q);
    EXPECT_EQ(w->ScrollX, sx);
    EXPECT_EQ(w->ScrollY, sy);
    // Copied now because CanvasOf, two lines below, draws over the canvas.
    const std::vector<COLORREF> loaded = CanvasBits();
    EXPECT_NE(loaded, lines) << "the equipotential line is gone";
    EXPECT_EQ(loaded, CanvasOf(kLayout));
    // And the screen shows it: a pixel of the +4 disc, at client (420 - 50, 250 - 150).
    EXPECT_EQ(Screen(370, 105), kRed);
}

TEST_F(FilesTest, AnEmptyTableIsTheLineZeroAndLoadsAsACleanCanvas) {
    Save(folder / "pusty.ped");
    EXPECT_EQ(Contents(folder / "pusty.ped"), "0\r\n");
    // The file is loaded over a full layout, so a count of zero has to remove the charges and the
    // drawn line, not just add nothing.
    MakeLayout();
    Load(folder / "pusty.ped");
    EXPECT_EQ(w->NQ, 0);
    EXPECT_TRUE(host.message_boxes().empty());
    // Checks the whole canvas against the bare grid and stops at the first pixel that differs,
    // since FAIL returns from the test.
    for (int y = 0; y < CANVAS_SIDE; ++y)
        for (int x = 0; x < CANVAS_SIDE; ++x)
            if (Canvas(x, y) != GridPixel(x, y)) FAIL() << "canvas (" << x << ", " << y << ")";
}

TEST_F(FilesTest, ChargesAnywhereAndOfAnySizeLoadUnchanged) {
    // The rows end in a bare LF, unlike those Save writes, and must load as well. They cover a
    // zero charge, positions outside the canvas and both ends of the 16-bit range, 32767 and
    // -32768.
    Load(Put("dziwne.ped", "3\n400 400 0\n-20 900 17\n32767 -32768 -9\n"));
    EXPECT_EQ(Table(), (std::vector<Charge>{{400, 400, 0}, {-20, 900, 17}, {32767, -32768, -9}}));
    EXPECT_TRUE(host.message_boxes().empty());
    // q = 0 is drawn as a negative charge: a blue disc.
    EXPECT_EQ(Canvas(400, 395), kBlue);
}

// Each broken file: what the table holds afterwards, and what the box says.
TEST_F(FilesTest, ABrokenFileIsToldAndLosesNoWorkItCannotReplace) {
    // Stands after a space behind the numbers that are needed. These 300 digits must be skipped
    // with the rest of the line, not read as the next number or reported as out of range.
    const std::string tail(300, '7');
    std::string rows51;
    // The x values run from 10 to 60, so each row can be recognised by its x after the load.
    for (int i = 0; i < 51; ++i) rows51 += std::to_string(10 + i) + " 20 1\r\n";
    // The caption follows the outcome: "Błąd" where the old layout stays, "Ostrzeżenie" where the
    // file replaced it only in part or with nothing, and no box where all announced charges
    // arrived. A count of 51 is cut to 50 and a count of -1 empties the table, while 40000 is
    // refused and changes nothing.
    struct Case {
        const char* name;
        std::string text;  // nullptr-like "" with missing = true for a file that is not there
        bool missing;
        std::vector<Charge> table;  // empty with kept = true: the layout stays
        bool kept;
        std::string says;  // the box's text contains this, after "<path>"; empty: no box
        const char* caption;
    } cases[] = {
        {"missing.ped",
         "",
         true,
         {},
         true,
         ": nie ma takiego zbioru ani folderu.\nUkład ładunków na ekranie pozostał bez zmian.",
         "Błąd"},
        {"empty.ped",
         "",
         false,
         {},
         true,
         " jest pusty: nie podaje liczby ładunków.\nUkład ładunków na ekranie pozostał bez zmian.",
         "Błąd"},
        {"word.ped",
         "trzy\n1 2 3\n",
         false,
         {},
         true,
         ": w wierszu 1 zamiast liczby całkowitej jest „trzy”.\nUkład ładunków na ekranie "
         "pozostał bez zmian.",
         "Błąd"},
        {"short.ped",
         "5\r\n1 2 3\r\n4 5 6\r\n7 8 9\r\n",
         false,
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
         false,
         ": zbiór kończy się wcześniej, niż zapowiada jego pierwszy wiersz.",
         "Ostrzeżenie"},
        {"letter.ped",
         "2\r\n1 2 3\r\n4 5 x\r\n",
         false,
         {{1, 2, 3}},
         false,
         ": w wierszu 3 zamiast liczby całkowitej jest „x”.",
         "Ostrzeżenie"},
        {"range.ped",
         "2\r\n1 2 3\r\n4 99999 6\r\n",
         false,
         {{1, 2, 3}},
         false,
         ": liczba 99999 w wierszu 3 wykracza poza zakres od -32768 do 32767.",
         "Ostrzeżenie"},
        {"many.ped",
         "51\r\n" + rows51,
         false,
         {},
         false,
         " wynosi 51, a program używa najwyżej 50 ładunków: wczytano pierwsze 50, pozostałe "
         "pominięto.",
         "Ostrzeżenie"},
        {"negative.ped",
         "-1\r\n1 2 3\r\n",
         false,
         {},
         false,
         " jest ujemna (-1): nie wczytano żadnego ładunku.",
         "Ostrzeżenie"},
        {"tail.ped",
         "2 " + tail + "\r\n1 2 3 " + tail + "\r\n4 5 6\r\n",
         false,
         {{1, 2, 3}, {4, 5, 6}},
         false,
         "",
         nullptr},
        // A byte-order mark at the start, as some editors write it, is no part of the count.
        {"mark.ped",
         "\xEF\xBB\xBF"
         "2\r\n1 2 3\r\n4 5 6\r\n",
         false,
         {{1, 2, 3}, {4, 5, 6}},
         false,
         "",
         nullptr},
        // Bytes that are not UTF-8 are shown as such; a number cut short shows it was.
        {"bytes.ped",
         "2\r\n1 2 3\r\n4 5 \xFF\xC5x\r\n",
         false,
         {{1, 2, 3}},
         false,
         ": w wierszu 3 zamiast liczby całkowitej jest „\\xFF\\xC5x”.",
         "Ostrzeżenie"},
        {"long.ped",
         "2\r\n1 2 3\r\n4 5 " + std::string(30, '9') + "\r\n",
         false,
         {{1, 2, 3}},
         false,
         ": liczba " + std::string(20, '9') +
             "… w wierszu 3 wykracza poza zakres od -32768 do "
             "32767.",
         "Ostrzeżenie"},
        {"count.ped",
         "40000\r\n1 2 3\r\n",
         false,
         {},
         true,
         " wynosi 40000, a tablica ładunków mieści najwyżej 50 ładunków: nie wczytano żadnego "
         "ładunku.\nUkład ładunków na ekranie pozostał bez zmian.",
         "Błąd"},
        // More than any charge file holds: refused whole, without reading on.
        {"huge.ped",
         "2\r\n1 2 3\r\n4 5 6\r\n" + std::string(1 << 20, ' '),
         false,
         {},
         true,
         " jest większy niż 1 MB: to nie jest zbiór położeń ładunków.\nUkład ładunków na "
         "ekranie pozostał bez zmian.",
         "Błąd"},
    };
    // The part of each message before the path, matched to the cases by position through k. A new
    // case needs its entry at the same place here; the two without a box hold an empty string.
    const std::string heads[] = {"Nie można otworzyć zbioru ",
                                 "Zbiór ",
                                 "Nie można odczytać liczby ładunków ze zbioru ",
                                 "Wczytano 3 z 5 ładunków ze zbioru ",
                                 "Wczytano 1 z 2 ładunków ze zbioru ",
                                 "Wczytano 1 z 2 ładunków ze zbioru ",
                                 "Liczba ładunków w zbiorze ",
                                 "Liczba ładunków w zbiorze ",
                                 "",
                                 "",
                                 "Wczytano 1 z 2 ładunków ze zbioru ",
                                 "Wczytano 1 z 2 ładunków ze zbioru ",
                                 "Liczba ładunków w zbiorze ",
                                 "Zbiór "};
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placing charges appends to the table, so the result of the previous case has to go
        // before the layout is built again.
        Command(CM_REMOVEALLQ);
        MakeLayout();
        const std::vector<COLORREF> before = CanvasBits();
        // The host keeps the boxes of all earlier cases, so only the growth of the list says
        // anything about this one.
        const std::size_t boxes = host.message_boxes().size();
        const fs::path file = c.missing ? folder / c.name : Put(c.name, c.text);
        // An answer is queued only where a box is expected; one left unused could otherwise be
        // taken by a later case.
        if (!c.says.empty()) host.answer_message_box(IDOK);
        Load(file);
        // Three outcomes: the file is refused and the layout stays with its drawn line, the first
        // 50 charges of a longer file are taken, or the rows that could be read replace the table.
        if (c.kept) {
            EXPECT_EQ(Table(), kLayout);
            EXPECT_EQ(CanvasBits(), before) << "the drawn line stays too";
        } else if (std::string(c.name) == "many.ped") {
            ASSERT_EQ(w->NQ, 50);
            // The 50th row has x = 10 + 49 = 59; x = 60 here would mean the 51st had been taken.
            EXPECT_EQ(Table().back(), (Charge{59, 20, 1}));
        } else {
            EXPECT_EQ(Table(), c.table);
            EXPECT_EQ(CanvasBits(), CanvasOf(c.table));
        }
        if (c.says.empty()) {
            EXPECT_EQ(host.message_boxes().size(), boxes);
        } else {
            ASSERT_EQ(host.message_boxes().size(), boxes + 1);
            const auto& box = host.message_boxes().back();
            // The full text is compared, path included. For short.ped it reads "Wczytano 3 z 5
            // ładunków ze zbioru", the path, and then the reason.
            EXPECT_EQ(box.text, heads[k] + file.string() + c.says);
            EXPECT_EQ(box.caption, c.caption);
        }
        ++k;
    }
}

TEST_F(FilesTest, ASaveThatFailsKeepsTheOldFileAndSaysWhy) {
    // Its single charge differs from the layout saved over it, so the bytes tell which of the two
    // the file holds in the end.
    const fs::path file = Put("stary.ped", "1\r\n7 7 7\r\n");
    MakeLayout();
    // The limit on file sizes stops the write after 10 bytes, as a full disk would; the child
    // process keeps the limit away from the rest of the tests.
    pid_t child = ::fork();
    // The child works on its own copy of the window and host. Its queued answers and message boxes
    // never reach the parent, and an expectation failing there would not be counted, so the result
    // is passed back as an exit status.
    if (child == 0) {
        // By default this signal kills the process when a write passes the limit. Ignored, the
        // write fails with an error instead, which the program can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 10 bytes. The layout takes 3 + 11 + 12 + 11 = 37 bytes, so
        // the save cannot finish.
        rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        host.answer_message_box(IDOK);
        Save(file);
        // True only for exactly one box with this text and caption. The child then leaves through
        // _exit, which skips TearDown; otherwise it would delete the folder the parent still
        // examines.
        const bool told =
            host.message_boxes().size() == 1 &&
            host.message_boxes()[0].text ==
                "Nie udało się zapisać zbioru " + file.string() +
                    ": błąd zapisu: zbiór byłby za duży.\nZbiór, który był tam wcześniej, "
                    "pozostał bez zmian." &&
            host.message_boxes()[0].caption == "Błąd";
        ::_exit(told ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Fails both when the child reported the wrong message and when a signal ended it.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Contents(file), "1\r\n7 7 7\r\n");
    // One entry means the old file alone: the failed save left no partial or temporary file beside
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // Into a folder that is not there: nothing was there to keep.
    host.answer_message_box(IDOK);
    Save(folder / "nie-ma" / "nowy.ped");
    // One, not two, since the box of the first failure existed only in the child.
    ASSERT_EQ(host.message_boxes().size(), 1u);
    EXPECT_EQ(host.message_boxes()[0].text, "Nie udało się zapisać zbioru " +
                                                (folder / "nie-ma" / "nowy.ped").string() +
                                                ": nie ma takiego zbioru ani folderu.")
        << host.message_boxes()[0].text;
    EXPECT_EQ(Table(), kLayout);
}

TEST_F(FilesTest, APathLongerThanTheClassicBufferStillWorks) {
    fs::path deep = folder;
    // Six names of 60 characters with their separators already make 366, well past the classic
    // 260, while each single name stays below the usual limit of 255.
    for (int i = 0; i < 6; ++i) deep /= std::string(60, static_cast<char>('a' + i));
    fs::create_directories(deep);
    MakeLayout();
    Save(deep / "uklad.ped");
    // Guards the premise: with a shorter path the test would pass without proving anything.
    ASSERT_GT((deep / "uklad.ped").string().size(), 300u);
    // Emptied so that the table can only come from the file.
    Command(CM_REMOVEALLQ);
    Load(deep / "uklad.ped");
    EXPECT_EQ(Table(), kLayout);
    EXPECT_TRUE(host.message_boxes().empty());
}

}  // namespace

// A file that comes slowly (here a FIFO whose writer pauses) is read while the window goes on
// answering the desktop, and loads as any other.
TEST_F(FilesTest, ASlowFileKeepsTheWindowAliveWhileItIsRead) {
    const fs::path fifo = folder / "slow.ped";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Open for both ends, so that the FIFO has its writer before the program opens it.
    const int end = ::open(fifo.c_str(), O_RDWR);
    ASSERT_GE(end, 0);
    // The writer needs its own thread because Load does not return until the whole file has been
    // read. It sends the count, pauses with the two announced rows still missing, then sends them.
    std::thread writer([end] {
        const std::string first = "2\r\n", rest = "1 2 3\r\n4 5 6\r\n";
        bool written = ::write(end, first.data(), first.size()) == ssize_t(first.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // The close after this write is what ends the file for the reader: a FIFO reports its end
        // only when no writer has it open, and this descriptor counts as one.
        written = written && ::write(end, rest.data(), rest.size()) == ssize_t(rest.size());
        ::close(end);
        EXPECT_TRUE(written);
    });
    // The counter covers the whole life of the host, so only its growth during the load is judged.
    const int before = host.kept_alive();
    Load(fifo);
    // Joined before the checks, since destroying a thread that is still joinable ends the program.
    writer.join();
    EXPECT_EQ(Table(), (std::vector<Charge>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_TRUE(host.message_boxes().empty());
    // Five signs of life over a pause of 400 ms is one in 80 ms on average; a load that blocked on
    // the read would give none during the pause.
    EXPECT_GE(host.kept_alive() - before, 5);
}
