// Pictures read from the picture library first and from their own files
// when the library does not hold them.
#include "kit/picture_files.h"

#include <cstdio>
#include <string>

#include "ui_fixture.h"

namespace {

// A picture of w x h whose pixels count up from `first`, at the origin.
std::vector<uint8_t> counting_picture(int w, int h, uint8_t first, std::vector<uint8_t>& pixels)
{
    pixels.assign(size_t(w) * h, 0);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(first + i);
    std::vector<uint8_t> pal(768, 0);
    return plat::encode_pcx(pixels.data(), w, h, pal.data());
}

}  // namespace

// loadpcx and showpcx take the library's member when there is one and the
// file of that name otherwise: with no library open, and with one that
// holds other pictures.
TEST_F(UiTest, PicturesOutsideTheLibraryAreReadFromTheirOwnFiles)
{
    std::vector<uint8_t> in_file, in_library;
    const std::vector<uint8_t> file = counting_picture(4, 3, 10, in_file);
    FILE* f = std::fopen("OWN.PCX", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    ASSERT_TRUE(plat::write_library("PICS.DAT", {{"LIB.PCX", counting_picture(4, 3, 50, in_library)}}));

    const int saved_handle = imagehandle;
    for (int library : {0, 1}) {
        SCOPED_TRACE(library);
        imagehandle = library ? fgi_open("PICS.DAT") : 0;
        ASSERT_EQ(imagehandle != 0, library == 1);
        for (const char* name : {"OWN.PCX", "LIB.PCX"}) {
            SCOPED_TRACE(name);
            const bool own = std::string(name) == "OWN.PCX";
            if (!own && !library)
                continue;
            const std::vector<uint8_t>& want = own ? in_file : in_library;
            std::vector<uint8_t> mem(12, 0);
            fg_vbopen(fg_vbdefine(mem.data(), 4, 3));
            EXPECT_EQ(loadpcx(name, 1), 0);
            fg_vbclose();
            EXPECT_EQ(mem, want);
            fg_setpage(0);
            fg_erase();
            fg_move(0, 0);
            EXPECT_EQ(showpcx(name, 1), 0);
            EXPECT_EQ(px(0, 3, 2), want[11]);
        }
        EXPECT_NE(loadpcx("NONE.PCX", 1), 0);
        if (imagehandle != 0)
            fgi_close(imagehandle);
    }
    imagehandle = saved_handle;
}
