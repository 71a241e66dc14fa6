// Message boxes, file dialogs, cursors and metrics, answered through the host.

#include <cstring>

#include "platform/user/resources_access.h"
#include "test_window.h"

// Drives the Windows-style service calls and compares what they return with what the headless host
// was told to answer or has recorded. Answers for message boxes and file dialogs are queued first,
// each call takes the next one, and the request it made can then be read back from the host by
// index. The clipboard, cursor and metric tests set or read the host's state in the same way.
TEST_F(WindowTest, MessageBoxAnswerReachesTheCaller) {
    host.answer_message_box(IDNO);
    host.answer_message_box(IDOK);
    EXPECT_EQ(MessageBox(nullptr, "Czy chcesz zakończyć pracę z programem?", "Poltrax",
                         MB_YESNO | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(MessageBox(nullptr, "b", "c", MB_OK), IDOK);
    ASSERT_EQ(host.message_boxes().size(), 2u);
    EXPECT_EQ(host.message_boxes()[0].text, "Czy chcesz zakończyć pracę z programem?");
    EXPECT_EQ(host.message_boxes()[0].style, MB_YESNO | MB_ICONQUESTION);
}

// The host is made inside the statement because a death test runs it in a separate process; the
// pattern is matched against what that process writes to its error output.
TEST(HeadlessDeathTest, MessageBoxWithoutAnAnswerStopsTheTestLoudly) {
    EXPECT_DEATH(
        {
            HeadlessHost host;
            SetHost(&host);
            MessageBox(nullptr, "unexpected", "Box", MB_OK);
        },
        "message box without a scripted answer.*unexpected");
}

namespace {

// A file dialog request whose ofn points into the struct's own buffers, so a copy would still
// point at the buffers of the first object.
struct Dialog {
    char file[256] = "proposed";
    char title[256] = "x";
    char filter[48] = {};
    OPENFILENAME ofn{};
    explicit Dialog(DWORD max_file = 256) {
        static const char pairs[] = "Pairs (*.ped)\0*.ped\0All (*.*)\0*.*\0";
        // sizeof counts the inner zeros and the literal's own last one: 14 + 6 + 10 + 4 + 1 = 35
        // bytes, which fit into filter's 48. The empty string at the end closes the list.
        std::memcpy(filter, pairs, sizeof(pairs));
        ofn.lpstrFilter = filter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        // Only the stated size changes; file stays 256 bytes long, so max_file must not exceed
        // that.
        ofn.nMaxFile = max_file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof(title);
        ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    }
};

}  // namespace

TEST_F(WindowTest, FileDialogsPassTheFilterAndReturnTheChosenPath) {
    host.answer_file_dialog("/tmp/some folder/charges.ped");
    host.cancel_file_dialog();
    Dialog open;
    ASSERT_TRUE(GetOpenFileName(&open.ofn));
    EXPECT_STREQ(open.file, "/tmp/some folder/charges.ped");
    EXPECT_STREQ(open.title, "charges.ped");
    const FileDialogRequest& asked = host.file_dialogs().at(0);
    EXPECT_FALSE(asked.save);
    EXPECT_TRUE(asked.file_must_exist);
    EXPECT_TRUE(asked.path_must_exist);
    EXPECT_EQ(asked.filter_index, 1);
    // The four strings of the filter come back as two pairs of label and pattern.
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[0], (std::pair<std::string, std::string>{"Pairs (*.ped)", "*.ped"}));
    EXPECT_EQ(asked.filters[1], (std::pair<std::string, std::string>{"All (*.*)", "*.*"}));

    Dialog save;
    EXPECT_FALSE(GetSaveFileName(&save.ofn));
    // The cancelled dialog is recorded too, as the second request.
    EXPECT_TRUE(host.file_dialogs().at(1).save);
    EXPECT_STREQ(save.file, "proposed");  // a cancel leaves the buffer alone
}

TEST_F(WindowTest, APathLongerThanTheBufferIsRefusedWhole) {
    host.answer_file_dialog("/tmp/abcdefgh");  // 13 characters and the zero
    host.answer_file_dialog("/tmp/abcdefgh");
    Dialog fits(14);
    EXPECT_TRUE(GetOpenFileName(&fits.ofn));
    EXPECT_STREQ(fits.file, "/tmp/abcdefgh");
    Dialog short_buffer(13);
    EXPECT_FALSE(GetOpenFileName(&short_buffer.ofn));
    // Unlike a cancel, which keeps "proposed", a refused path leaves the buffer empty rather than
    // cut short.
    EXPECT_STREQ(short_buffer.file, "");
}

TEST_F(WindowTest, SaveDialogOffersTheBuffersNameItsExtensionAndTheOverwriteQuestion) {
    host.answer_file_dialog("/tmp/pole.png");
    host.answer_file_dialog("/tmp/pole.png");
    Dialog save;
    std::strcpy(save.file, "pole.png");
    // Replaces the constructor's flags, so OFN_FILEMUSTEXIST is gone: a file to be saved need not
    // exist yet.
    save.ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    save.ofn.lpstrDefExt = "png";
    ASSERT_TRUE(GetSaveFileName(&save.ofn));
    const FileDialogRequest& asked = host.file_dialogs().at(0);
    EXPECT_EQ(asked.proposed_name, "pole.png");
    EXPECT_EQ(asked.default_extension, "png");
    EXPECT_TRUE(asked.confirm_overwrite);

    // An empty buffer proposes nothing; the question is only ever asked before saving.
    Dialog open;
    open.file[0] = '\0';
    // The flag is added to an open request on purpose; the host must still see confirm_overwrite
    // as false.
    open.ofn.Flags |= OFN_OVERWRITEPROMPT;
    ASSERT_TRUE(GetOpenFileName(&open.ofn));
    EXPECT_EQ(host.file_dialogs().at(1).proposed_name, "");
    EXPECT_EQ(host.file_dialogs().at(1).default_extension, "");
    EXPECT_FALSE(host.file_dialogs().at(1).confirm_overwrite);
}

// Follows the ownership of one bitmap: every refused call leaves it with the test, so the same
// handle can be offered again, and the one accepted call hands it to the clipboard.
TEST_F(WindowTest, ClipboardTakesAFreeBitmapWhileOpenAndKeepsIt) {
    HBITMAP picture = CreateCompatibleBitmap(nullptr, 3, 2);
    // Six colours for 3 x 2 pixels, all different, so a mixed-up order would show in the
    // comparison below.
    picture->bits = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), 0, 0xFFFFFF, RGB(255, 0, 0)};
    // Closed: nothing is taken.
    EXPECT_EQ(SetClipboardData(CF_BITMAP, picture), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));  // already open
    EXPECT_TRUE(EmptyClipboard());
    // Only a bitmap in the bitmap format, and not one a context is drawing into.
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, pen), nullptr);
    EXPECT_EQ(SetClipboardData(CF_BITMAP + 1, picture), nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP previous = SelectObject(dc, picture);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, picture), nullptr);
    // Putting the earlier bitmap back frees picture from the context, which is what lets the later
    // call succeed.
    SelectObject(dc, previous);
    DeleteDC(dc);
    EXPECT_TRUE(host.clipboard_images().empty());

    // A desktop that refuses leaves the bitmap the caller's.
    host.set_clipboard_works(false);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, picture), nullptr);
    host.set_clipboard_works(true);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, picture), picture);
    EXPECT_TRUE(CloseClipboard());
    ASSERT_EQ(host.clipboard_images().size(), 1u);
    EXPECT_EQ(host.clipboard_images()[0].width, 3);
    EXPECT_EQ(host.clipboard_images()[0].height, 2);
    // The clipboard owns picture by now, but it stays readable until the clipboard is emptied.
    EXPECT_EQ(host.clipboard_images()[0].bits, picture->bits);

    // Emptying it again releases the picture it held.
    ASSERT_TRUE(OpenClipboard(nullptr));
    // After this picture must not be used or deleted by the test; only the pen is still the test's
    // to delete.
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CloseClipboard());
    DeleteObject(pen);
}

namespace {
// The handles loaded below lead back to these very objects, compared by address, so they have to
// live as long as the handles are used.
const CursorResource kCursor{100, 10, 9, {}};
const IconResource kIcon{"ProgramIcon", {}, {}};
const MenuResource kMenu{"MainMenu", {{"&File", {{"&Quit", 300}}}}};
const ModuleResources kModule{{&kCursor}, {&kIcon}, {&kMenu}};
}  // namespace

TEST_F(WindowTest, ResourcesLoadOnceAndSetCursorReturnsThePrevious) {
    HCURSOR q = LoadCursor(&kModule, 100);
    ASSERT_NE(q, nullptr);
    // A second load gives the same handle, not a new one.
    EXPECT_EQ(LoadCursor(&kModule, 100), q);
    EXPECT_EQ(CursorPicture(q), &kCursor);
    EXPECT_EQ(LoadCursor(&kModule, 101), nullptr);
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    EXPECT_EQ(SystemCursorId(arrow), IDC_ARROW);
    // A system cursor has an id but no picture from a module.
    EXPECT_EQ(CursorPicture(arrow), nullptr);

    SetCursor(arrow);
    // Each call returns the cursor it replaces: q replaces arrow, wait replaces q, and setting
    // before brings q back while returning wait.
    EXPECT_EQ(SetCursor(q), arrow);
    EXPECT_EQ(host.cursor(), q);
    HCURSOR before = SetCursor(wait);  // as a long command does
    EXPECT_EQ(before, q);
    EXPECT_EQ(SetCursor(before), wait);
    EXPECT_EQ(host.cursor(), q);

    EXPECT_EQ(IconPicture(LoadIcon(&kModule, "ProgramIcon")), &kIcon);
    EXPECT_EQ(SystemIconId(LoadIcon(nullptr, IDI_APPLICATION)), IDI_APPLICATION);
    EXPECT_EQ(MenuTemplate(LoadMenu(&kModule, "MainMenu")), &kMenu);
    EXPECT_EQ(LoadMenu(&kModule, "Other"), nullptr);
}

// All three metrics follow the single thickness set on the host.
TEST_F(WindowTest, ScrollBarThicknessIsTheHosts) {
    host.set_scroll_bar_thickness(17);
    EXPECT_EQ(GetSystemMetrics(SM_CXHTHUMB), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 17);
}
