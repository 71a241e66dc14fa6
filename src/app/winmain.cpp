#include "app/winmain.h"

#include "app/largefont.h"
#include "app/testapp.h"
#include "image/gif_table.h"
#include "image/gifimage.h"

// The panel pictures by index: readout labels 0..6, tool pictures 7..10, busy pictures 11, 12.
const char* const kPictureFiles[13] = {
    "g001.gif", "g002.gif", "g003.gif", "g004.gif", "g005.gif", "g006.gif", "g007.gif",
    "g008.gif", "g009.gif", "g010.gif", "g011.gif", "g012.gif", "g013.gif",
};

void LoadPictures() {
    for (auto& picture : Gif) picture = new GIFImage;
    // A picture that cannot be read stays empty and shows nothing; the program goes on.
    for (int k = 0; k < 13; ++k) Gif[k]->read(kPictureFiles[k]);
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
    TestApp app("PXApp", instance, prev_instance, command_line, show);
    app.Run();
    // The main window is gone by now; the pictures and the font outlived it.
    FreePictures();
    return app.Status;
}
