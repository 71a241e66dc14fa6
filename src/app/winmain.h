#pragma once
// The program's entry: reads the panel pictures, makes the digit font, runs the application
// and frees everything again, returning the application's status.

#include <filesystem>
#include <string>
#include <vector>

#include "image/gif_table.h"
#include "platform/user/user.h"

int WinMain(HINSTANCE instance, HINSTANCE prev_instance, const char* command_line, int show);

// The file name of each picture Gif[0..12].
extern const char* const kPictureFiles[PICTURE_COUNT];

// Where the pictures are looked for, in this order: the working directory, the program's own
// folder (a build tree keeps them beside the binary) and the data folder installed with it.
std::vector<std::filesystem::path> PictureFolders();

// Makes Gif[0..12] and reads each picture from the first of the folders where its file can be
// read; a picture read nowhere stays empty. Returns one line naming the pictures not read and
// where they were looked for, or nothing when every picture was read.
std::string LoadPicturesFrom(const std::vector<std::filesystem::path>& folders);

// The two halves of WinMain around the application's run, for callers that make the main
// window themselves (the command line and the tests): LoadPictures fills Gif[0..12] from
// PictureFolders(), says once on standard error which pictures it could not read (unless told
// not to), and makes LargeFont; FreePictures deletes the font and then the pictures.
void LoadPictures();
void FreePictures();
// On by default; the command line turns it off when it writes no picture of the panel.
void WarnAboutPictures(bool on);
