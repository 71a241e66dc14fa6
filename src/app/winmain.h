#pragma once
// The program's entry: reads the panel pictures, makes the digit font, runs the application
// and frees everything again, returning the application's status.

#include "platform/user/user.h"

int WinMain(HINSTANCE instance, HINSTANCE prev_instance, const char* command_line, int show);

// The file of each picture Gif[0..12], relative to the working directory.
extern const char* const kPictureFiles[13];

// The two halves of WinMain around the application's run, for callers that make the main
// window themselves (the command line and the tests): LoadPictures fills Gif[0..12] from
// "g001.gif".."g013.gif" in the working directory (a file that cannot be read leaves an empty
// picture) and makes LargeFont; FreePictures deletes the font and then the pictures.
void LoadPictures();
void FreePictures();
