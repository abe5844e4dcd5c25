// CDuiString and the attribute values of the skin mark-up.

#include "duilib/ui_string.h"

#include <gtest/gtest.h>

#include "duilib/ui_attr.h"

namespace {

using namespace DuiLib;

// A null pointer builds an empty string, and any non-empty string compares greater than null. The
// two-argument constructor keeps only the first n characters, so "abcdef" with 3 gives "abc".
// Concatenation works with a wide literal on either side and with non-ASCII text.
TEST(DuiStringTest, BasicOperations) {
    CDuiString empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_STREQ(CDuiString(nullptr).GetData(), L"");
    CDuiString zh(L"zh-CHS");
    EXPECT_EQ(zh.GetLength(), 6);
    EXPECT_EQ(zh.Compare(L"zh-CHS"), 0);
    EXPECT_LT(zh.Compare(L"zz"), 0);
    EXPECT_GT(zh.Compare(nullptr), 0);
    EXPECT_TRUE(zh == L"zh-CHS");
    EXPECT_TRUE(zh != L"en");
    EXPECT_EQ(CDuiString(L"ab") + L"c", L"abc");
    EXPECT_EQ(L"x" + CDuiString(L"y"), L"xy");
    EXPECT_EQ(CDuiString(L"名") + CDuiString(L"_status"), L"名_status");
    EXPECT_EQ(CDuiString(L"abcdef", 3), L"abc");
    EXPECT_EQ(zh.CompareNoCase(L"ZH-chs"), 0);
}

// Parsing is lenient. Spaces after commas are accepted, and a rectangle given only two numbers
// fills left and top and leaves the rest 0. A six-digit colour gets the alpha FF. A colour name or
// a five-digit value gives 0. Only the word true, in any case, reads as true.
TEST(AttrTest, RectanglesSizesColoursAndFlags) {
    RECT rc = ParseRect(L"1, 2,3,4");
    EXPECT_EQ(rc.left, 1);
    EXPECT_EQ(rc.top, 2);
    EXPECT_EQ(rc.right, 3);
    EXPECT_EQ(rc.bottom, 4);
    RECT part = ParseRect(L"7,8");
    EXPECT_EQ(part.top, 8);
    EXPECT_EQ(part.right, 0);
    SIZE sz = ParseSize(L"360,180");
    EXPECT_EQ(sz.cx, 360);
    EXPECT_EQ(sz.cy, 180);
    EXPECT_EQ(ParseColor(L"#FF2F6BFF"), 0xFF2F6BFFu);
    EXPECT_EQ(ParseColor(L"#2F6BFF"), 0xFF2F6BFFu);
    EXPECT_EQ(ParseColor(L"#D9000000"), 0xD9000000u);
    EXPECT_EQ(ParseColor(L"red"), 0u);
    EXPECT_EQ(ParseColor(L"#12345"), 0u);
    EXPECT_TRUE(ParseBool(L"true"));
    EXPECT_TRUE(ParseBool(L"TRUE"));
    EXPECT_FALSE(ParseBool(L"yes"));
    EXPECT_FALSE(ParseBool(nullptr));
}

}  // namespace
