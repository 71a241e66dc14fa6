// The committed panel pictures are exactly what the generator draws, and each one reads.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "dib_view.h"
#include "pictures.h"

namespace {

// A file that cannot be opened gives an empty vector, not an exception, so a missing picture shows
// up as a failed comparison in the test below.
std::vector<std::uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take the bytes raw; formatted reading would skip those that look
    // like white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PanelPictures, CommittedFilesAreTheGeneratorsAndRead) {
    for (int k = 0; k < gifgen::kPictureCount; ++k) {
        const std::string name = gifgen::picture_file_name(k);
        SCOPED_TRACE(name);
        const std::string path = std::string(POLTRAX_SOURCE_DIR) + "/pictures/" + name;
        EXPECT_EQ(file_bytes(path), gifgen::make_picture(k))
            << "the drawing changed: write the pictures again with the `pictures` target";
        GIFImage picture;
        ASSERT_EQ(picture.read(path.c_str()), 1);
        const DibView dib = view_of(picture);
        // The first seven pictures, 0 to 6, are 86 x 38; the others are 80 x 80.
        const bool label = k < 7;
        EXPECT_EQ(dib.width(), label ? 86 : 80);
        EXPECT_EQ(dib.height(), label ? 38 : 80);
        EXPECT_EQ(dib.bit_count(), 4);
    }
}

}  // namespace
