// Start-up, the window's construction and layout, and the ways of ending the program.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/winmain.h"
#include "field/ladunek.h"
#include "fixture.h"
#include "image/gif_table.h"
#include "image/gifimage.h"

TEST(LargeFontTest, IsBoldTimesTwentyOnePixelsHigh) {
    CreateFont();
    ASSERT_NE(LargeFont, nullptr);
    EXPECT_EQ(LargeFont->height, 21);  // 15 * 1.45 = 21.75, truncated
    EXPECT_EQ(LargeFont->width, 0);
    EXPECT_EQ(LargeFont->weight, 700);
    EXPECT_EQ(LargeFont->italic, 0);
    EXPECT_EQ(LargeFont->pitch_and_family, 0x12);
    EXPECT_STREQ(LargeFont->face_name, "Times New Roman");
    DeleteFonts();
    EXPECT_EQ(LargeFont, nullptr);
}

TEST_F(MainWindowTest, StartsWithItsStateAndLayout) {
    EXPECT_EQ(host.caption(), "Poltrax ver.1.0");
    RECT outer = host.outer_rect();
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    EXPECT_EQ(outer.right - outer.left, 640);
    EXPECT_EQ(outer.bottom - outer.top, 480);
    EXPECT_NE(host.menu(), nullptr);
    EXPECT_EQ(host.icon(), LoadIcon(ProgramInstance(), "ProgramIcon"));
    EXPECT_NE(host.icon(), nullptr);

    EXPECT_EQ(w->Tool, 1);
    EXPECT_EQ(w->NewQ, 1);
    EXPECT_EQ(w->NQ, 0);
    EXPECT_EQ(w->ToolPicture, 7);
    EXPECT_EQ(w->Probing, 0);
    EXPECT_EQ(w->ScrollX, 150);
    EXPECT_EQ(w->ScrollY, 150);

    // Client 632 x 434 with 16-pixel bars.
    RECT client;
    GetClientRect(w->HWindow, &client);
    const int cw = client.right, ch = client.bottom, t = GetSystemMetrics(SM_CXHTHUMB);
    EXPECT_EQ(w->ViewW, cw - t - 100);
    EXPECT_EQ(w->ViewH, ch - t);
    const HeadlessHost::ScrollBar* h = host.scroll_bar(true);
    const HeadlessHost::ScrollBar* v = host.scroll_bar(false);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(h->window, w->HScroll->HWindow);
    EXPECT_EQ(w->HScroll->GetId(), 100);
    EXPECT_EQ(w->VScroll->GetId(), 101);
    EXPECT_EQ(h->place.left, 100);
    EXPECT_EQ(h->place.top, ch - t);
    EXPECT_EQ(h->place.right, cw);
    EXPECT_EQ(h->place.bottom, ch);
    EXPECT_EQ(v->place.left, cw - t);
    EXPECT_EQ(v->place.top, 0);
    EXPECT_EQ(v->place.right, cw);
    EXPECT_EQ(v->place.bottom, ch - t);
    EXPECT_EQ(h->low, 0);
    EXPECT_EQ(h->high, 800 - w->ViewW);
    EXPECT_EQ(h->position, 150);
    EXPECT_EQ(v->high, 800 - w->ViewH);
    EXPECT_EQ(v->position, 150);
    EXPECT_EQ(h->line_step, 50);
    EXPECT_EQ(h->page_step, 50);
    EXPECT_EQ(v->line_step, 50);
    EXPECT_EQ(v->page_step, 50);

    // The readouts: boxes 5..95 at their tops, six digits (four for the progress), each naming
    // its own label picture.
    const int tops[7] = {5, 50, 100, 145, 190, 235, 285};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w->Disp[k].left, 5);
        EXPECT_EQ(w->Disp[k].top, tops[k]);
        EXPECT_EQ(w->Disp[k].right, 95);
        EXPECT_EQ(w->Disp[k].ndig, k == 6 ? 4 : 6);
        EXPECT_EQ(w->Disp[k].pic, k);
        EXPECT_EQ(w->Disp[k].digw, 11);
    }
}

TEST_F(MainWindowTest, AboutBoxNamesTheProgram) {
    host.answer_message_box(IDOK);
    Command(301);
    ASSERT_EQ(host.message_boxes().size(), 1u);
    const auto& box = host.message_boxes()[0];
    EXPECT_EQ(box.caption, "O programie...");
    EXPECT_EQ(box.style, static_cast<UINT>(MB_ICONINFORMATION | MB_OK));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = box.text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(box.text.substr(start, end - start));
    lines.push_back(box.text.substr(start));
    // The four lines of the box, the first naming this platform, then the version and licence.
    ASSERT_EQ(lines.size(), 7u) << box.text;
    EXPECT_EQ(lines[0], "Poltrax dla systemu Linux");
    EXPECT_EQ(lines[2], "Konsultacje i testy:");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], std::string("Wersja ") + POLTRAX_VERSION);
    EXPECT_EQ(lines[6], "Licencja MIT");
    EXPECT_TRUE(host.main_window_exists());
}

// The whole program through its entry: every way of closing asks the same question; No keeps
// the window, Yes ends the run with status 0 and frees the font and the pictures.
TEST(WinMainTest, EveryWayOfClosingAsksAndYesEndsWithStatusZero) {
    HeadlessHost host;
    SetHost(&host);
    host.answer_message_box(IDNO);   // close box
    host.answer_message_box(IDNO);   // the desktop's session end
    host.answer_message_box(IDYES);  // "Koniec pracy"
    bool still_open_after_close_box = false;
    bool session_end_answer = true;
    bool still_open_after_session_end = false;
    bool pictures_there = false;
    bool font_there = false;
    host.later([&] {
        pictures_there = Gif[0] != nullptr && Gif[12] != nullptr;
        font_there = LargeFont != nullptr;
        host.close();
    });
    host.later([&] {
        still_open_after_close_box = host.main_window_exists();
        session_end_answer = host.end_session();
    });
    host.later([&] {
        still_open_after_session_end = host.main_window_exists();
        host.post_command(300);
    });
    const int status = WinMain(ProgramInstance(), nullptr, "", SW_SHOWNORMAL);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(pictures_there);
    EXPECT_TRUE(font_there);
    EXPECT_TRUE(still_open_after_close_box);
    EXPECT_FALSE(session_end_answer);
    EXPECT_TRUE(still_open_after_session_end);
    EXPECT_TRUE(host.destroyed());
    ASSERT_EQ(host.message_boxes().size(), 3u);
    for (const auto& box : host.message_boxes()) {
        EXPECT_EQ(box.text, "Czy chcesz zakończyć pracę z programem?");
        EXPECT_EQ(box.caption, "Poltrax");
        EXPECT_EQ(box.style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    }
    EXPECT_EQ(LargeFont, nullptr);
    for (GIFImage* picture : Gif) EXPECT_EQ(picture, nullptr);
}

// The panel pictures come from the first folder where each can be read; whatever is read
// nowhere is named, once, in one line.
TEST(PicturesTest, AreReadFromTheFirstFolderThatHasThemAndTheRestAreNamedOnce) {
    namespace fs = std::filesystem;
    const fs::path pictures = fs::path(POLTRAX_SOURCE_DIR) / "pictures";
    const fs::path work =
        fs::temp_directory_path() / ("poltrax-pictures-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "first");
    fs::create_directories(work / "second");
    // g001 broken in the first folder and good in the second; g002 only in the first; g003 to
    // g006 only in the second; the rest nowhere.
    std::ofstream(work / "first" / "g001.gif") << "not a picture";
    fs::copy_file(pictures / "g001.gif", work / "second" / "g001.gif");
    fs::copy_file(pictures / "g002.gif", work / "first" / "g002.gif");
    for (int k = 3; k <= 6; ++k)
        fs::copy_file(pictures / kPictureFiles[k - 1], work / "second" / kPictureFiles[k - 1]);

    const std::string report = LoadPicturesFrom({work / "first", work / "second"});
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(Gif[k]->data->dib == nullptr, k >= 6) << kPictureFiles[k];
    EXPECT_EQ(report,
              "cannot read the panel pictures g007.gif, g008.gif, g009.gif, g010.gif, g011.gif, "
              "g012.gif, g013.gif, g014.gif (looked in " +
                  (work / "first").string() + " and " + (work / "second").string() +
                  "); the panel is shown without them");
    FreePictures();
    EXPECT_EQ(LoadPicturesFrom({work / "first", pictures}), "");
    FreePictures();

    // At start-up from a folder without pictures (nor any beside this test), one line says so.
    const fs::path before = fs::current_path();
    fs::create_directories(work / "empty");
    fs::current_path(work / "empty");
    testing::internal::CaptureStderr();
    LoadPictures();
    const std::string said = testing::internal::GetCapturedStderr();
    FreePictures();
    WarnAboutPictures(false);
    testing::internal::CaptureStderr();
    LoadPictures();
    const std::string quiet = testing::internal::GetCapturedStderr();
    FreePictures();
    WarnAboutPictures(true);
    fs::current_path(before);
    fs::remove_all(work);
    EXPECT_EQ(
        said.rfind("poltrax: cannot read the panel pictures g001.gif to g014.gif (looked in ", 0),
        0u)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(quiet, "");
}

// A charge file named on the command line (as a file manager opens one) is loaded into the
// window once it is shown; a file that cannot be read leaves the window empty and says so.
TEST(StartFileTest, IsLoadedIntoTheShownWindowOrToldInABox) {
    const std::string dipole = std::string(POLTRAX_SOURCE_DIR) + "/examples/dipole.ped";
    const std::string missing = std::string(POLTRAX_SOURCE_DIR) + "/examples/no-such-file.ped";
    struct Case {
        std::string command_line;
        int charges;
        std::size_t boxes;
    } cases[] = {{dipole, 2, 0}, {missing, 0, 1}, {"", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command_line);
        HeadlessHost host;
        SetHost(&host);
        CreateFont();
        host.answer_message_box(IDOK);
        {
            TestApp app("PXApp", ProgramInstance(), nullptr, c.command_line.c_str(), SW_SHOWNORMAL);
            app.InitInstance();
            auto* w = static_cast<TMainWnd*>(app.MainWindow);
            ASSERT_NE(w, nullptr);
            host.pump();
            EXPECT_EQ(w->NQ, c.charges);
            ASSERT_EQ(host.message_boxes().size(), c.boxes);
            if (c.boxes == 1) {
                EXPECT_NE(host.message_boxes()[0].text.find("no-such-file.ped"), std::string::npos);
            }
            if (c.charges == 2) {
                EXPECT_EQ(w->Q[0].x, 300);
                EXPECT_EQ(w->Q[1].q, -3);
            }
        }
        DeleteFonts();
        SetHost(nullptr);
    }
}
