/*
 * Tests VisionCore: how it blends a weighted palette, which parameters change its picture, how its
 * animation phase steps and wraps, and where the sphere and its halo land in the rendered image.
 * The helper render snapshots the component's own bounds at scale 1, and within compares red,
 * green and blue to a tolerance while alpha must match exactly. The phase is driven by calling
 * timerCallback directly, so each call is exactly one tick.
 */
#include "EditorTestSupport.h"

namespace
{
    juce::Image render (VisionCore& core)
    {
        // Clipped to the component at scale 1, so the image is the component's own size, 280 by
        // 320 as checked below.
        return core.createComponentSnapshot (core.getLocalBounds(), true, 1.0f);
    }

    bool within (juce::Colour actual, juce::uint32 expected, int tolerance)
    {
        const juce::Colour e (expected);
        return std::abs (actual.getRed() - e.getRed()) <= tolerance && std::abs (actual.getGreen() - e.getGreen()) <= tolerance
            && std::abs (actual.getBlue() - e.getBlue()) <= tolerance && actual.getAlpha() == e.getAlpha();
    }
}

TEST (VisionCore, PaletteBlendIsTheWeightedMean)
{
    // An empty list and a list with only zero or negative weights give the same fallback colour.
    EXPECT_EQ (VisionCore::blendPalette ({}), juce::Colour (0xff806ed2));
    EXPECT_EQ (VisionCore::blendPalette ({ { juce::Colours::red, 0.0f }, { juce::Colours::blue, -2.0f } }), juce::Colour (0xff806ed2));
    // Only the positive weights count: red is 255 × 3/4 = 191 (0xbf) and blue 255 × 1/4 = 64
    // (0x40), with the green at −5 left out.
    EXPECT_TRUE (within (VisionCore::blendPalette ({ { juce::Colour (0xffff0000), 3.0f }, { juce::Colour (0xff0000ff), 1.0f },
                                                     { juce::Colour (0xff00ff00), -5.0f } }),
                         0xffbf0040, 1));

    // The warm palette at the parameter defaults (warmth, space 0.5; sparkle 0.22; drift 0.25; reverb on at 0.46).
    const auto warm = VisionCore::blendPalette ({ { juce::Colour (0xffff50af), 0.5f * 1.8f + 0.9f },
                                                  { juce::Colour (0xffffaa46), 0.5f * 1.55f + 0.72f },
                                                  { juce::Colour (0xffffd460), 0.22f * 1.4f + 0.45f },
                                                  { juce::Colour (0xffff5adc), 0.25f * 0.9f + 0.3f },
                                                  { juce::Colour (0xffff6cbe), 0.46f * 0.85f + 0.2f } });
    EXPECT_TRUE (within (warm, 0xffff828b, 1));
}

// Same values and phase, same picture; each tick moves it. The 33 ms animation wraps at 32 pi.
TEST (VisionCore, PictureDependsOnlyOnPhaseAndItsParameters)
{
    EditorFixture f;
    auto& core = f.visionCore();

    const auto first = render (core);
    // Two renders with nothing changed must match; that picture is the baseline for the parameter
    // checks that follow.
    EXPECT_TRUE (sameImage (first, render (core)));

    // Parameters the picture does not read leave it untouched...
    for (const auto& [id, value] : { std::pair { "output", 0.2f }, { "attack", 0.9f }, { "quenraMode", 1.0f },
                                     { "infinite", 1.0f }, { "breathe", 1.0f } })
        f.setParameter (id, value);

    EXPECT_TRUE (sameImage (first, render (core)));

    // ...while the ones it reads re-tint it.
    for (const auto& [id, value] : { std::pair { "warmth", 1.0f }, { "chorus", 0.0f }, { "glowAmount", 0.9f } })
    {
        // Taken again for each parameter, so each change is judged against the picture just before
        // it.
        const auto before = render (core);
        f.setParameter (id, value);
        EXPECT_FALSE (sameImage (before, render (core))) << id;
    }

    const auto beforeTick = render (core);
    core.timerCallback();
    EXPECT_FLOAT_EQ (core.getPhase(), 0.045f);
    EXPECT_FALSE (sameImage (beforeTick, render (core)));

    // With the first tick, 2234 ticks of 0.045 make 100.53, still under 32π ≈ 100.531; the 2235th
    // would give 100.575, past it.
    for (int tick = 2; tick <= 2234; ++tick)
        core.timerCallback();

    EXPECT_GT (core.getPhase(), 100.52f);
    core.timerCallback();
    // The phase resets to exactly 0 rather than keeping the part beyond 32π.
    EXPECT_EQ (core.getPhase(), 0.0f);
}

TEST (VisionCore, SphereCentredInItsBoundsWithTheHaloCutAtTheSides)
{
    EditorFixture f;
    const auto image = render (f.visionCore());
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 280, 320));

    // r = 128 around (140, 160): the halo (r + 16) reaches past the left and right edges but not the top.
    EXPECT_GT (image.getPixelAt (0, 160).getAlpha(), 0);
    // The halo's radius of 144 around x = 140 reaches x = −4 and x = 284, past both edges; its top
    // lies at y = 16, below y = 5.
    EXPECT_GT (image.getPixelAt (279, 160).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (140, 5).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (3, 3).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (140, 160).getAlpha(), 200);
}
