// The canvas as a picture for other programs: saved as a PNG file and copied to the clipboard.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fixture.h"
#include "png/png_file.h"
#include "vector/svg_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSavePicture = 304;
constexpr int kCopyPicture = 305;

// A folder of its own for each test, removed afterwards.
class Folder {
public:
    explicit Folder(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("poltrax-picture-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() {
        fs::permissions(path_, fs::perms::owner_all);
        fs::remove_all(path_);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(path_)) n.push_back(e.path().filename());
        return n;
    }

private:
    fs::path path_;
};

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What must not change when the picture leaves the program.
struct State {
    int tool, new_q, picture, nq, scroll_x, scroll_y;
    std::vector<COLORREF> canvas;
    bool operator==(const State&) const = default;
};

class PictureTest : public MainWindowTest {
protected:
    // Two charges, an equipotential line between them and the view moved off its start, so
    // that the canvas differs from what the view shows.
    void Draw() {
        Command(103);  // +2
        ClickCanvas(300, 400);
        Command(105);  // -1
        ClickCanvas(500, 400);
        Command(200);
        ClickCanvas(400, 330);
        host.scroll(true, SB_LINEDOWN);
        host.scroll(false, SB_LINEDOWN);
        host.pump();
    }
    State Now() const {
        return {w->Tool, w->NewQ, w->ToolPicture, w->NQ, w->ScrollX, w->ScrollY, CanvasBits()};
    }
};

TEST_F(PictureTest, SavedPictureIsTheWholeCanvasAndNothingElseChanges) {
    Folder folder("save");
    Draw();
    const State before = Now();
    ASSERT_EQ(before.scroll_x, 200);
    host.answer_file_dialog(folder / "pole.png");
    Command(kSavePicture);

    poltrax::Result<BitmapObject> read = ReadPng(folder / "pole.png");
    ASSERT_TRUE(read) << read.failure().text();
    const BitmapObject& saved = *read;
    ASSERT_EQ(saved.width, CANVAS_SIDE);
    ASSERT_EQ(saved.height, CANVAS_SIDE);
    EXPECT_TRUE(saved.bits == before.canvas);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"pole.png"});
    EXPECT_TRUE(Now() == before);
    EXPECT_TRUE(host.message_boxes().empty());

    // The save dialog proposes "pole.png" in the current folder, shows pictures first, adds
    // the extension to a bare name and asks before replacing a file.
    ASSERT_EQ(host.file_dialogs().size(), 1u);
    const FileDialogRequest& asked = host.file_dialogs()[0];
    EXPECT_TRUE(asked.save);
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(asked.filters, (std::vector<Pair>{{"Rysunki PNG(*.png)", "*.png"},
                                                {"Rysunki SVG(*.svg)", "*.svg"},
                                                {"Wszystkie zbiory(*.*)", "*.*"}}));
    EXPECT_EQ(asked.filter_index, 1);
    EXPECT_EQ(asked.proposed_name, "pole.png");
    EXPECT_EQ(asked.initial_dir, "");
    EXPECT_EQ(asked.default_extension, "png");
    EXPECT_TRUE(asked.confirm_overwrite);
    EXPECT_TRUE(asked.path_must_exist);
    EXPECT_FALSE(asked.file_must_exist);

    // Cancelling the next time writes nothing and says nothing.
    fs::remove(folder / "pole.png");
    host.cancel_file_dialog();
    Command(kSavePicture);
    EXPECT_TRUE(folder.names().empty());
    EXPECT_TRUE(host.message_boxes().empty());
    EXPECT_TRUE(Now() == before);
}

// The type comes from the name's extension, and for a name of no known type from the type
// chosen in the dialog; an SVG keeps the canvas's figures as shapes.
TEST_F(PictureTest, SavedPictureTakesItsTypeFromItsNameOrTheChosenType) {
    Folder folder("types");
    Draw();
    const State before = Now();
    struct Case {
        std::string name;
        int filter;
        bool svg;
    };
    for (const Case& c : {Case{"a.svg", 1, true}, Case{"b.SVG", 3, true}, Case{"c.png", 2, false},
                          Case{"d.rysunek", 2, true}, Case{"e.rysunek", 3, false}}) {
        SCOPED_TRACE(c.name);
        host.answer_file_dialog(folder / c.name, c.filter);
        Command(kSavePicture);
        const std::string bytes = Contents(folder / c.name);
        EXPECT_EQ(bytes.rfind("<?xml", 0) == 0, c.svg);
        EXPECT_EQ(bytes.rfind("\x89PNG", 0) == 0, !c.svg);
        if (c.svg) {
            EXPECT_NE(bytes.find("<polyline"), std::string::npos);  // the equipotential line
            EXPECT_EQ(bytes.find("<image"), std::string::npos);
        }
    }
    EXPECT_TRUE(host.message_boxes().empty());
    EXPECT_TRUE(Now() == before);
}

TEST_F(PictureTest, SaveIntoAFolderThatCannotBeWrittenSaysSoAndKeepsTheEarlierFile) {
    Folder folder("locked");
    const std::string earlier = folder / "pole.png";
    std::ofstream(earlier, std::ios::binary) << "an earlier picture";
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    Draw();
    const State before = Now();
    host.answer_file_dialog(earlier);
    host.answer_message_box(IDOK);
    // The superuser writes anywhere: save as somebody else for the one command.
    const bool as_root = ::geteuid() == 0;
    if (as_root) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    Command(kSavePicture);
    if (as_root) {
        ASSERT_EQ(::seteuid(0), 0);
    }

    ASSERT_EQ(host.message_boxes().size(), 1u);
    EXPECT_EQ(host.message_boxes()[0].caption, "Poltrax");
    EXPECT_EQ(host.message_boxes()[0].text, "Nie można zapisać rysunku w pliku\n" + earlier);
    EXPECT_EQ(host.message_boxes()[0].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(Contents(earlier), "an earlier picture");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"pole.png"});
    EXPECT_TRUE(Now() == before);
}

TEST_F(PictureTest, CopyPutsTheWholeCanvasOnTheClipboard) {
    Draw();
    const State before = Now();
    Command(kCopyPicture);
    ASSERT_EQ(host.clipboard_images().size(), 1u);
    const BitmapObject& copied = host.clipboard_images()[0];
    EXPECT_EQ(copied.width, CANVAS_SIDE);
    EXPECT_EQ(copied.height, CANVAS_SIDE);
    EXPECT_TRUE(copied.bits == before.canvas);
    EXPECT_TRUE(Now() == before);
    EXPECT_TRUE(host.message_boxes().empty());

    // A second copy after more drawing gives the canvas as it is then.
    ClickCanvas(400, 250);
    const std::vector<COLORREF> later = CanvasBits();
    ASSERT_FALSE(later == before.canvas);
    Command(kCopyPicture);
    ASSERT_EQ(host.clipboard_images().size(), 2u);
    EXPECT_TRUE(host.clipboard_images()[1].bits == later);
}

TEST_F(PictureTest, ClipboardThatRefusesThePictureIsReported) {
    Draw();
    const State before = Now();
    host.set_clipboard_works(false);
    host.answer_message_box(IDOK);
    Command(kCopyPicture);
    EXPECT_TRUE(host.clipboard_images().empty());
    ASSERT_EQ(host.message_boxes().size(), 1u);
    EXPECT_EQ(host.message_boxes()[0].text, "Nie można skopiować rysunku do schowka");
    EXPECT_EQ(host.message_boxes()[0].caption, "Poltrax");
    EXPECT_TRUE(Now() == before);

    // The next copy, with the clipboard back, works as ever.
    host.set_clipboard_works(true);
    Command(kCopyPicture);
    ASSERT_EQ(host.clipboard_images().size(), 1u);
    EXPECT_TRUE(host.clipboard_images()[0].bits == before.canvas);
}

// Both go the way of every menu command: the tool picture is repainted afterwards, nothing
// else of the window, and the tool and its charge stay.
TEST_F(PictureTest, BothCommandsRepaintOnlyTheToolPictureAndKeepTheTool) {
    Command(106);
    Command(202);  // tool 3 with NewQ -2
    for (int command : {kSavePicture, kCopyPicture}) {
        SCOPED_TRACE(command);
        if (command == kSavePicture) host.cancel_file_dialog();
        MarkScreen(10, 340);
        MarkScreen(89, 419);
        MarkScreen(50, 425);
        MarkScreen(300, 200);
        Command(command);
        EXPECT_NE(Screen(10, 340), kSentinel);
        EXPECT_NE(Screen(89, 419), kSentinel);
        EXPECT_EQ(Screen(50, 425), kSentinel);
        EXPECT_EQ(Screen(300, 200), kSentinel);
        EXPECT_EQ(w->Tool, 3);
        EXPECT_EQ(w->NewQ, -2);
        EXPECT_EQ(w->ToolPicture, 9);
    }
}

}  // namespace

namespace {

// Printing hands the desktop the canvas's figures and a caption of the charge file's name and
// the day; the zoom commands ask the desktop for a zoom, the steps from the one it has.
TEST_F(PictureTest, PrintAndZoomAskTheDesktopAndChangeNothing) {
    Folder folder("print");
    const std::string charges = folder / "dipole.ped";
    std::ofstream(charges, std::ios::binary) << "2\n300 400 3\n500 400 -3\n";
    Draw();
    const State before = Now();
    Command(308);
    ASSERT_EQ(host.prints().size(), 1u);
    const auto first = host.prints()[0];  // a copy: the next print may move the list
    EXPECT_EQ(first.picture.width, CANVAS_SIDE);
    EXPECT_TRUE(
        std::any_of(first.picture.items.begin(), first.picture.items.end(),
                    [](const VectorItem& i) { return std::holds_alternative<VectorPolyline>(i); }));
    // The day alone while no charge file was loaded or saved: 2026-12-25.
    ASSERT_EQ(first.caption.size(), 10u) << first.caption;
    EXPECT_EQ(first.caption[4], '-');
    EXPECT_EQ(first.caption[7], '-');
    EXPECT_TRUE(Now() == before);

    host.answer_file_dialog(charges);
    Command(302);
    Command(308);
    ASSERT_EQ(host.prints().size(), 2u);
    EXPECT_EQ(host.prints()[1].caption, "dipole.ped, " + first.caption);

    for (int command : {600, 601, 602, 603, 604}) Command(command);
    // The headless desktop stays at 1x: in asks for 2, out for 0, which a desktop refuses.
    EXPECT_EQ(host.zoom_requests(), (std::vector<int>{1, 2, 3, 2, 0}));
    EXPECT_TRUE(host.message_boxes().empty());
}

}  // namespace

namespace {

// The share of canvas pixels that the SVG of the canvas, rendered at 1:1, shows within a
// little of their colour; -1 when it cannot be rendered.
double SvgMatch(const VectorPicture& picture, const BitmapObject& canvas, const Folder& folder) {
    poltrax::Result<std::string> svg = EncodeSvg(picture);
    if (!svg) return -1;
    std::ofstream(folder / "c.svg", std::ios::binary) << *svg;
    const std::string command =
        "rsvg-convert -o '" + folder / "c.png" + "' '" + folder / "c.svg" + "'";
    if (std::system(command.c_str()) != 0) return -1;
    poltrax::Result<BitmapObject> seen = ReadPng(folder / "c.png");
    if (!seen || seen->bits.size() != canvas.bits.size()) return -1;
    std::size_t close = 0;
    for (std::size_t i = 0; i < canvas.bits.size(); ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(static_cast<int>((canvas.bits[i] >> (8 * c)) & 0xFF) -
                                     static_cast<int>((seen->bits[i] >> (8 * c)) & 0xFF)));
        if (d <= 48) ++close;
    }
    return static_cast<double>(close) / canvas.bits.size();
}

// Undoing to a picture the history kept puts its pixels into the canvas as they are: the
// figures go on from them, so the vector picture still shows what the canvas shows.
TEST_F(PictureTest, TheVectorPictureFollowsTheCanvasThroughUndo) {
    Folder folder("undo");
    // Enough charges that the map and the automatic lines take the history long enough to
    // keep the picture after them.
    for (int i = 0; i < 12; ++i) {
        Command(i % 2 ? 109 : 100);  // -5, +5
        ClickCanvas(150 + 60 * i, 250 + (i % 3) * 120);
    }
    Command(201);
    Command(203);
    Command(200);
    ClickCanvas(330, 400);
    Command(CM_UNDO);  // the equipotential line: played again from the kept picture
    Command(CM_UNDO);  // and the automatic lines
    VectorPicture picture;
    ASSERT_TRUE(GdiRecordedPicture(w->MemDC, &picture));
    EXPECT_GE(SvgMatch(picture, *w->MemBitmap, folder), 0.995);
    ClickCanvas(360, 300);  // drawn after the undo, as figures again
    ASSERT_TRUE(GdiRecordedPicture(w->MemDC, &picture));
    EXPECT_TRUE(std::holds_alternative<VectorPolyline>(picture.items.back()));
    EXPECT_GE(SvgMatch(picture, *w->MemBitmap, folder), 0.995);
}

}  // namespace
