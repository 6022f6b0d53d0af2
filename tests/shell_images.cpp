// The images of the resource table: each one embedded, of the size and kind
// its users draw it at.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "resources/resources.h"
#include "tests/png_image.h"

namespace {

const std::string images_dir = std::string(DEWLET_SOURCE_DIR) + "/resources/images/";
constexpr char PREFIX[] = ":/images/";

// The file behind a resource path ":/images/NAME".
std::string file_of(const char* resource_path) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that doesn't scan the rest of the path.
    const std::string path = resource_path;
    EXPECT_EQ(path.rfind(PREFIX, 0), 0u) << path;
    // The array's size counts its terminating zero, so one is taken off: 10 - 1 skips the nine
    // characters of ":/images/".
    return path.substr(sizeof PREFIX - 1);
}

// Reads the picture from the source tree, not the embedded copy; the listing check in the first
// test ties the two together.
bool load(const char* resource_path, png_test::Image* image) {
    return png_test::read_png(images_dir + file_of(resource_path), image);
}

// The top byte is the alpha, and only zero counts as transparent: a pixel of alpha 1 is already a
// drawn one.
bool transparent(std::uint32_t pixel) {
    return (pixel >> 24) == 0;
}

TEST(ShellImages, EveryImageOfTheTableIsEmbedded) {
    std::ifstream qrc(std::string(DEWLET_SOURCE_DIR) + "/resources/images.qrc");
    const std::string listing((std::istreambuf_iterator<char>(qrc)), {});
    // Also stops the test when the listing could not be read, as the text is then empty.
    ASSERT_NE(listing.find("prefix=\"/images\""), std::string::npos);
    // A set, so a picture shared by several entries is checked once.
    std::set<std::string> names;
    for (int i = 0; i < dewlet_resources.icon_count; ++i)
        names.insert(dewlet_resources.icons[i].path);
    for (int i = 0; i < dewlet_resources.bitmap_count; ++i)
        names.insert(dewlet_resources.bitmaps[i].path);
    for (const std::string& path : names) {
        const std::string file = file_of(path.c_str());
        // For a file X.png the listing must hold alias="X.png">images/X.png<, so alias and file
        // name have to agree; the closing "<" rules out a longer name.
        EXPECT_NE(listing.find("alias=\"" + file + "\">images/" + file + "<"), std::string::npos)
            << file << " is not in images.qrc";
        png_test::Image image;
        EXPECT_TRUE(png_test::read_png(images_dir + file, &image)) << file;
    }
}

// Icons are 32 x 32. The list-row icons are drawn in 16-pixel rows, so their
// picture keeps to the top 16 rows and the left 19 columns.
TEST(ShellImages, IconsFitWhereTheyAreDrawn) {
    const std::set<std::string> row_icons = {"SUN_I", "PSUN_I", "MCDY_I", "CDY_I", "VCDY_I"};
    for (int i = 0; i < dewlet_resources.icon_count; ++i) {
        const ImageResource& icon = dewlet_resources.icons[i];
        png_test::Image image;
        ASSERT_TRUE(load(icon.path, &image)) << icon.name;
        // The size must hold before the loop below, which indexes the pixels with a fixed row
        // length of 32.
        ASSERT_EQ(image.width, 32) << icon.name;
        ASSERT_EQ(image.height, 32) << icon.name;
        int inside = 0, outside = 0;
        // Counts each drawn pixel on one side: (18, 15) is inside, (19, 15) and (0, 16) are
        // outside.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (!transparent(image.pixels[y * 32 + x])) ++(x < 19 && y < 16 ? inside : outside);
        const std::string name = icon.name;
        if (name == "UNDF_I") {
            EXPECT_EQ(inside + outside, 0) << "the no-cover icon shows something";
        } else if (row_icons.count(name)) {
            EXPECT_GT(inside, 40) << name;
            EXPECT_EQ(outside, 0) << name << " draws outside its 19 x 16 corner";
        } else {
            EXPECT_GT(inside + outside, 100) << name;
        }
    }
}

// The About picture: 550 x 330 in 256 colours, plain under the OK button.
TEST(ShellImages, AboutPictureLeavesTheButtonCornerPlain) {
    ASSERT_EQ(dewlet_resources.bitmap_count, 1);
    EXPECT_STREQ(dewlet_resources.bitmaps[0].name, "BITMAP_1");
    png_test::Image image;
    ASSERT_TRUE(load(dewlet_resources.bitmaps[0].path, &image));
    EXPECT_EQ(image.width, 550);
    EXPECT_EQ(image.height, 330);
    EXPECT_TRUE(image.indexed);
    EXPECT_GT(png_test::distinct_colours(image), 64u);
    // Collects the colours of a 64 x 28 rectangle; a single entry means that all its pixels are
    // equal, alpha included.
    std::set<std::uint32_t> corner;
    for (int y = 282; y < 310; ++y)
        for (int x = 436; x < 500; ++x) corner.insert(image.pixels[y * 550 + x]);
    EXPECT_EQ(corner.size(), 1u);
}

} // namespace
