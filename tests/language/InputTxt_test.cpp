/*
 * Checks that CInputTxt ends every setTable text with one line feed, even an empty text or one
 * holding CR LF. It also checks that getFile repeats unchanged and that clear empties it.
 */
#include <gtest/gtest.h>

#include "language/InputTxt.h"

using namespace LanugageV4;

TEST(InputTxt, LinesEachEndWithOneLineFeed)
{
    CInputTxt builder("Const");
    EXPECT_EQ(builder.getFile(), "");
    builder.setTable("<<常量表>>");
    builder.setTable("");
    builder.setTable("a\tb\r\nc");
    EXPECT_EQ(builder.getFile(), "<<常量表>>\n\na\tb\r\nc\n");
    EXPECT_EQ(builder.getFile(), "<<常量表>>\n\na\tb\r\nc\n");
    builder.clear();
    EXPECT_EQ(builder.getFile(), "");
    builder.setTable("x");
    EXPECT_EQ(builder.getFile(), "x\n");
}
