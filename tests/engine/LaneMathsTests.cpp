/*
 * Checks the fast sine, cosine and tanh against the standard library at many points in ±60, that
 * the fast sine's sign matches the library's right beside its zeros, and that tanh reaches exactly
 * ±1 far out.
 */
#include "LaneMaths.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (LaneMaths, SineCosineAndTanhMatchTheLibraryOneLaneAtATime)
{
    for (float x = -60.0f; x < 60.0f; x += 0.00173f)
    {
        float s, c;
        FastMaths::sinCos (x, s, c);
        ASSERT_NEAR (s, std::sin (x), 4.0e-7f) << x;
        ASSERT_NEAR (c, std::cos (x), 4.0e-7f) << x;
        ASSERT_NEAR (FastMaths::tanh (x * 0.2f), std::tanh (x * 0.2f), 4.0e-7f) << x;
    }

    // The sign right next to the zeros decides the classic square wave.
    for (const float x : { 3.14159274f, 3.14159250f, 6.28318548f, 6.28318501f, -3.14159274f })
        EXPECT_EQ (FastMaths::sin (x) >= 0.0f, std::sin (x) >= 0.0f) << x;

    EXPECT_EQ (FastMaths::tanh (40.0f), 1.0f);
    EXPECT_EQ (FastMaths::tanh (-40.0f), -1.0f);
}
