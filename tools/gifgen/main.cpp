// Writes the fourteen panel pictures into the folder given (the current one by default); with
// --seeds, a few small files of every kind the reader meets instead, to start a fuzz run from.

#include <cstdio>
#include <cstring>
#include <string>

#include "gif_encoder.h"
#include "pictures.h"

namespace {

// True only when the file opened and fwrite took every byte; f is tested again before closing
// because fclose must not get a null pointer.
bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f != nullptr) std::fclose(f);
    if (!ok) std::fprintf(stderr, "gifgen: cannot write %s\n", path.c_str());
    return ok;
}

std::vector<std::vector<std::uint8_t>> seeds() {
    std::vector<std::vector<std::uint8_t>> out;
    // Seven colour counts, each once plain with a global table and once interlaced with a local
    // one, make 14 files.
    for (int colors : {2, 4, 8, 16, 32, 128, 256}) {
        for (bool interlaced : {false, true}) {
            gifgen::GifFile file;
            file.version = colors == 2 ? "87a" : "89a";
            gifgen::GifImage image;
            // The remainders vary the shape: 16 colours give 5 x 3 pixels, 256 give 7 x 3.
            image.width = static_cast<std::uint16_t>(3 + colors % 7);
            image.height = static_cast<std::uint16_t>(2 + colors % 5);
            // The remainder keeps values below colors, as the table and lzw_encode require.
            for (int i = 0; i < image.width * image.height; ++i)
                image.pixels.push_back(static_cast<std::uint8_t>((i * 5 + i / 3) % colors));
            std::vector<gifgen::Color> table;
            for (int i = 0; i < colors; ++i)
                table.push_back(
                    {static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(255 - i)});
            if (interlaced)
                image.local_table = table;
            else
                file.global_table = table;
            image.interlaced = interlaced;
            if (interlaced) file.extensions.push_back(gifgen::comment_extension("seed"));
            if (colors == 16) file.extensions.push_back(gifgen::graphic_control_extension(5, 1));
            file.images.push_back(image);
            file.images.push_back(image);  // a second image, never read
            out.push_back(gifgen::encode_gif(file));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[2] is read below, so the option counts only with a folder after it.
    if (argc > 2 && std::strcmp(argv[1], "--seeds") == 0) {
        const auto all = seeds();
        // Stops at the first file that can't be written; earlier ones stay on disk.
        for (std::size_t i = 0; i < all.size(); ++i)
            if (!write_file(std::string(argv[2]) + "/seed" + std::to_string(i) + ".gif", all[i]))
                return 1;
        return 0;
    }
    const std::string folder = argc > 1 ? argv[1] : ".";
    // One index picks both name and contents, so the two functions must keep the same order.
    for (int k = 0; k < gifgen::kPictureCount; ++k)
        if (!write_file(folder + "/" + gifgen::picture_file_name(k), gifgen::make_picture(k)))
            return 1;
    return 0;
}
