/*
 * Checks how the combo look-and-feel draws popup menus by rendering into cleared, transparent
 * images and sampling pixels. Single items go through drawPopupMenuItem to test the favourite bar,
 * the text colours and separators. The whole menu background is tested for its fill and its top
 * frame line. Favourites are marked by the 0x2605 prefix that star builds; other items use 0x2606.
 */
#include "EditorTestSupport.h"
#include "VeylithComboLookAndFeel.h"

namespace
{
    // Draws one item across the full w by h area; jmax keeps the image at least one pixel wide and
    // high even when a size is zero.
    juce::Image renderMenuItem (const juce::String& text, bool highlighted, bool active = true, int w = 200, int h = 20,
                                bool separator = false)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (w, 1), juce::jmax (h, 1), true);
        juce::Graphics g (image);
        comboLookAndFeel().drawPopupMenuItem (g, { 0, 0, w, h }, separator, active, highlighted, false, false, text, {},
                                              nullptr, nullptr);
        return image;
    }

    // Builds the prefix character, a space, then the name.
    juce::String star (juce::juce_wchar c, const juce::String& name)    { return juce::String::charToString (c) + " " + name; }
}

TEST (ComboLookAndFeel, FavouriteItemsAreDrawnInGold)
{
    EXPECT_FLOAT_EQ (comboLookAndFeel().getPopupMenuFont().getHeight(), 13.0f);

    // A favourite has a faint gold bar even at rest; any other item has none.
    const auto favourite = renderMenuItem (star (0x2605, "Foo"), false).getPixelAt (6, 10);
    // Pixel (6, 10) lies left of the text, where the bar is; an alpha near 20 of 255 keeps the bar
    // faint.
    EXPECT_NEAR (favourite.getAlpha(), 20, 2);
    EXPECT_GT (favourite.getRed(), 240);
    EXPECT_NEAR (favourite.getGreen(), 188, 6);
    EXPECT_NEAR (favourite.getBlue(), 88, 6);
    EXPECT_EQ (renderMenuItem (star (0x2606, "Foo"), false).getPixelAt (6, 10).getAlpha(), 0);
    // Once highlighted, the same non-favourite item gains a bar stronger than the favourite's
    // resting one.
    EXPECT_GT (renderMenuItem (star (0x2606, "Foo"), true).getPixelAt (6, 10).getAlpha(), 20);

    // Text colours: gold for favourites, blue-grey otherwise, dim when the item is inactive.
    const auto strongestText = [] (const juce::Image& image)
    {
        juce::Colour strongest (0x00000000);

        // Starting at column 12 skips the bar area, so the most opaque pixel found belongs to the
        // text.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 12; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                    strongest = image.getPixelAt (x, y);

        return strongest;
    };

    const auto gold = strongestText (renderMenuItem (star (0x2605, "Foo"), false));
    EXPECT_GT (gold.getRed(), gold.getGreen());
    EXPECT_GT (gold.getGreen(), gold.getBlue());

    const auto plain = strongestText (renderMenuItem (star (0x2606, "Foo"), false));
    EXPECT_GE (plain.getBlue(), plain.getRed());

    EXPECT_LE (strongestText (renderMenuItem ("(no choices)", false, false)).getAlpha(), 95);

    // A separator is a single faint line across the middle, inset by 10 on each side.
    const auto separator = renderMenuItem ({}, false, true, 200, 8, true);
    // The line may fall across rows 3 and 4 of the 8-pixel-high image, so both alphas are summed.
    const auto line = separator.getPixelAt (100, 3).getAlpha() + separator.getPixelAt (100, 4).getAlpha();
    EXPECT_NEAR (line, 26, 4);
    EXPECT_EQ (separator.getPixelAt (5, 3).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (100, 0).getAlpha(), 0);
    // Width 10 leaves nothing between the two insets; this draw carries no expectation.
    renderMenuItem ({}, false, true, 10, 8, true);   // zero-length line
}

TEST (ComboLookAndFeel, MenuBackgroundIsADarkGradientWithAFrame)
{
    juce::Image image (juce::Image::ARGB, 100, 50, true);
    juce::Graphics g (image);
    comboLookAndFeel().drawPopupMenuBackground (g, 100, 50);

    const auto inside = image.getPixelAt (50, 25);
    EXPECT_NEAR (inside.getAlpha(), 0xfa, 2);
    EXPECT_NEAR (inside.getRed(), 0x12, 4);
    EXPECT_NEAR (inside.getBlue(), 0x20, 4);
    // Row 0 being brighter than row 1 shows the frame line along the top edge.
    EXPECT_GT (image.getPixelAt (50, 0).getBrightness(), image.getPixelAt (50, 1).getBrightness());
}
