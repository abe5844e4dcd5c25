// Image descriptions and the nine-slice arithmetic.

#include "duilib/ui_image_desc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace DuiLib;

// This prints a rectangle as "left,top,right,bottom", so whole rectangles compare as strings and
// failures show all four numbers.
std::string Show(const RECT& rc) {
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

// A bare string is taken as the file name. Otherwise the string is a list of quoted key='value'
// pairs with spaces allowed around them and inside values. The test expects a fade of 300 to come
// back as 255. An empty string, a null pointer, or a list with no file are all rejected.
TEST(ImageDescTest, NamesAndAttributeLists) {
    ImageDesc d;
    ASSERT_TRUE(ParseImageDesc(L"img_img", d));
    EXPECT_EQ(d.file, L"img_img");
    EXPECT_FALSE(d.hole);

    ASSERT_TRUE(ParseImageDesc(L"file='img_mask' scale9='100,50,1136,614' hole='true'", d));
    EXPECT_EQ(d.file, L"img_mask");
    EXPECT_EQ(Show(d.scale9), "100,50,1136,614");
    EXPECT_TRUE(d.hole);

    ASSERT_TRUE(ParseImageDesc(L" file='a b.png'  source='0,0,10,10' dest='1,2,3,4' fade='300' ", d));
    EXPECT_EQ(d.file, L"a b.png");
    EXPECT_EQ(Show(d.source), "0,0,10,10");
    EXPECT_EQ(Show(d.dest), "1,2,3,4");
    EXPECT_EQ(d.fade, 255);

    EXPECT_FALSE(ParseImageDesc(L"", d));
    EXPECT_FALSE(ParseImageDesc(nullptr, d));
    EXPECT_FALSE(ParseImageDesc(L"hole='true'", d));
}

// The nine parts are numbered row by row from the top left, so 4 is the centre, 2 the top-right
// corner and 8 the bottom-right corner. The scale9 numbers are edge widths: right 1536-1136=400
// and bottom 864-614=250 give the selection (100,50)-(400,250).
TEST(ImageDescTest, NineSliceAroundASelection) {
    // A 1536x864 mask around the selection (100,50)-(400,250).
    NineSlice s = SliceNine(RECT{0, 0, 1536, 864}, RECT{0, 0, 1536, 864}, RECT{100, 50, 1136, 614});
    EXPECT_EQ(Show(s.dest[0]), "0,0,100,50");
    EXPECT_EQ(Show(s.dest[1]), "100,0,400,50");
    EXPECT_EQ(Show(s.dest[4]), "100,50,400,250");  // the hole
    EXPECT_EQ(Show(s.dest[8]), "400,250,1536,864");
    EXPECT_EQ(Show(s.source[4]), "100,50,400,250");
    // Stretched into a smaller place the borders keep their size.
    NineSlice t = SliceNine(RECT{10, 10, 110, 60}, RECT{0, 0, 40, 40}, RECT{5, 5, 5, 5});
    EXPECT_EQ(Show(t.dest[4]), "15,15,105,55");
    EXPECT_EQ(Show(t.source[4]), "5,5,35,35");
    EXPECT_EQ(Show(t.dest[2]), "105,10,110,15");
}

}  // namespace
