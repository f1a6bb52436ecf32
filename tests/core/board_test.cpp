/*
 * Checks a new form: resting heights at both ends of two piles, nine boxes in the tray, no scale
 * picture.
 */
#include "ui/form.h"

#include <gtest/gtest.h>

using namespace tarvoline;

TEST(StartUp, RestPositionsAndTallies)
{
    Form1 f;
    EXPECT_EQ(f.restTop[10], 3000);
    EXPECT_EQ(f.restTop[15], 3000);
    EXPECT_EQ(f.restTop[14], 2520);
    EXPECT_EQ(f.restTop[19], 2520);
    EXPECT_EQ(f.Label1[2].caption, "9");
    EXPECT_EQ(f.currentScalePicture(), ScalePicture::None);
}
