/*
 * Takes the program from start to exit status, with the panel pictures loaded before the
 * application runs and freed after it. The search folders are worked out first, each picture is
 * then tried in them in turn, and the names of those that could not be read are gathered into one
 * report instead of stopping the program. The images sit in the shared Gif array, so FreePictures
 * must come after the last use of them.
 */
#include "app/winmain.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/largefont.h"
#include "app/testapp.h"
#include "base/i18n.h"
#include "image/gif_table.h"
#include "image/gifimage.h"

// The panel pictures by index: readout labels 0..6, tool pictures 7..10, busy pictures 11, 12,
// the move tool's picture 13.
const char* const kPictureFiles[PICTURE_COUNT] = {
    "g001.gif", "g002.gif", "g003.gif", "g004.gif", "g005.gif", "g006.gif", "g007.gif",
    "g008.gif", "g009.gif", "g010.gif", "g011.gif", "g012.gif", "g013.gif", "g014.gif",
};

namespace {

namespace fs = std::filesystem;

bool warn_about_pictures = true;

}  // namespace

std::vector<std::filesystem::path> PictureFolders() {
    std::error_code error;
    std::vector<fs::path> folders;
    fs::path here = fs::current_path(error);
    folders.push_back(error ? fs::path(".") : here);
    // The link names the running binary wherever it was started from; if it cannot be read, only
    // the working directory is searched.
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path beside = program.parent_path();
        folders.push_back(beside);
        folders.push_back((beside / POLTRAX_DATA_FROM_PROGRAM).lexically_normal());
    }
    return folders;
}

std::string LoadPicturesFrom(const std::vector<std::filesystem::path>& folders) {
    // Every slot gets an object before any file is read, so an unread picture is an empty image
    // and not a null pointer. The old pointers are overwritten, so a repeated load needs
    // FreePictures first.
    for (auto& picture : Gif) picture = new GIFImage;
    std::string unread;
    int unread_count = 0;
    for (int k = 0; k < PICTURE_COUNT; ++k) {
        // The first folder where the file can be read gives it; a picture read nowhere stays
        // empty and shows nothing, and the program goes on.
        bool read = false;
        for (const fs::path& folder : folders) {
            std::error_code error;
            const fs::path file = folder / kPictureFiles[k];
            if (!fs::is_regular_file(file, error)) continue;
            // A file that exists but fails to read does not end the search: the next folder is
            // tried.
            read = Gif[k]->read(file.c_str()) != 0;
            if (read) break;
        }
        if (read) continue;
        unread += (unread.empty() ? "" : TrEn(", ")) + std::string(kPictureFiles[k]);
        ++unread_count;
    }
    if (unread_count == 0) return {};
    std::string where;
    // Folders A, B and C are joined as "A, B and C", and two as "A and B".
    for (std::size_t i = 0; i < folders.size(); ++i)
        where += (i == 0                    ? ""
                  : i + 1 == folders.size() ? TrEn(" and ")
                                            : TrEn(", ")) +
                 folders[i].string();
    const std::string which =
        unread_count == PICTURE_COUNT
            ? Fill(TrEn("%1 to %2"), kPictureFiles[0], kPictureFiles[PICTURE_COUNT - 1])
            : unread;
    return Fill(TrEnN("cannot read the panel picture %1 (looked in %2); the panel is shown "
                      "without it",
                      "cannot read the panel pictures %1 (looked in %2); the panel is shown "
                      "without them",
                      static_cast<unsigned long>(unread_count)),
                which, where);
}

void WarnAboutPictures(bool on) { warn_about_pictures = on; }

void LoadPictures() {
    const std::string report = LoadPicturesFrom(PictureFolders());
    if (!report.empty() && warn_about_pictures)
        std::fprintf(stderr, "poltrax: %s\n", report.c_str());
    CreateFont();
}

void FreePictures() {
    DeleteFonts();
    for (auto& picture : Gif) {
        delete picture;
        picture = nullptr;
    }
}

int WinMain(HINSTANCE instance, HINSTANCE prev_instance, const char* command_line, int show) {
    LoadPictures();
    // The application object is destroyed only on return, after FreePictures, so its destructor
    // must not use the pictures or the font.
    TestApp app("PXApp", instance, prev_instance, command_line, show);
    app.Run();
    // The main window is gone by now; the pictures and the font outlived it.
    FreePictures();
    return app.Status;
}
