#include "EditorTestSupport.h"
#include "VeylithButtonLookAndFeel.h"
#include "VeylithComboLookAndFeel.h"

namespace
{
    juce::Image renderButton (juce::TextButton& button)
    {
        return button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    }

    struct StyledButton
    {
        StyledButton (const juce::String& id, int w = 184, int h = 25) : button ("LABEL")
        {
            button.setComponentID (id);
            button.setLookAndFeel (&buttonLookAndFeel());
            button.setSize (w, h);
        }

        ~StyledButton()    { button.setLookAndFeel (nullptr); }

        juce::TextButton button;
    };

    juce::Image renderMenuItem (const juce::String& text, bool highlighted, bool active = true, int w = 200, int h = 20,
                                bool separator = false)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (w, 1), juce::jmax (h, 1), true);
        juce::Graphics g (image);
        comboLookAndFeel().drawPopupMenuItem (g, { 0, 0, w, h }, separator, active, highlighted, false, false, text, {},
                                              nullptr, nullptr);
        return image;
    }

    juce::String star (juce::juce_wchar c, const juce::String& name)    { return juce::String::charToString (c) + " " + name; }
}

// Style comes from the component ID alone: the colours set on a button and its enabled state change nothing.
TEST (ButtonLookAndFeel, ComponentIdChoosesTheStyleAndColoursAreIgnored)
{
    const juce::StringArray ids { "", "mode-switch", "primary-action", "secondary-action", "effect-toggle" };
    std::vector<juce::Image> looks;

    for (const auto& id : ids)
    {
        StyledButton plain (id), recoloured (id), disabled (id);
        recoloured.button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
        recoloured.button.setColour (juce::TextButton::textColourOffId, juce::Colours::blue);
        recoloured.button.setColour (juce::TextButton::textColourOnId, juce::Colours::green);
        disabled.button.setEnabled (false);

        const auto image = renderButton (plain.button);
        EXPECT_TRUE (sameImage (image, renderButton (recoloured.button))) << id;
        EXPECT_TRUE (sameImage (image, renderButton (disabled.button))) << id;

        for (const auto& other : looks)
            EXPECT_FALSE (sameImage (image, other)) << id << " looks like another style";

        looks.push_back (image);
    }

    // The mode switch draws its two mode names, never the button's own text.
    StyledButton a ("mode-switch"), b ("mode-switch");
    b.button.setButtonText ("SOMETHING ELSE");
    EXPECT_TRUE (sameImage (renderButton (a.button), renderButton (b.button)));

    // Only the border follows the pointer; pressing also dims the glow.
    StyledButton primary ("primary-action");
    primary.button.setState (juce::Button::buttonNormal);
    const auto normal = renderButton (primary.button);
    primary.button.setState (juce::Button::buttonOver);
    const auto over = renderButton (primary.button);
    EXPECT_GT (over.getPixelAt (92, 1).getBrightness(), normal.getPixelAt (92, 1).getBrightness());
}

// A button of no size or almost none draws without trouble: its rectangles are clamped at a size of 0, so its shapes
// collapse instead of turning inside out. Painted in the middle of a larger picture, its ink stays where the collapsed
// shapes lie: within the reach of its widest glow (5 pixels) around the button, and, where a style insets a shape by a
// fixed amount, around that shape's collapsed place (the mode switch's active segment and its glow, 8 pixels in; the
// effect toggle's lamp, 20 pixels in from the right edge of the body). A button of no size draws no body at all.
TEST (ButtonLookAndFeel, TinyButtonsDrawCollapsedShapesAroundThemselves)
{
    constexpr int reach = 5, origin = 40;

    for (const juce::String id : { "", "mode-switch", "primary-action", "secondary-action", "effect-toggle" })
        for (int w = 0; w <= 3; ++w)
            for (int h = 0; h <= 3; ++h)
            {
                SCOPED_TRACE (id + " " + juce::String (w) + "x" + juce::String (h));
                StyledButton s (id, w, h);
                s.button.setToggleState (true, juce::dontSendNotification);

                juce::Image picture (juce::Image::ARGB, 2 * origin, 2 * origin, true);
                {
                    juce::Graphics g (picture);
                    g.setOrigin (origin, origin);
                    s.button.paintEntireComponent (g, false);
                }

                // The body as the styles compute it, and the places of the shapes inset from it.
                const juce::Rectangle<float> body (0.8f, 0.8f, juce::jmax ((float) w - 1.6f, 0.0f), juce::jmax ((float) h - 1.6f, 0.0f));
                juce::RectangleList<float> places (body.expanded ((float) reach));

                if (id == "mode-switch")
                {
                    const auto inner = body.reduced (8.0f, 5.0f);
                    const auto activeSegment = inner.withTrimmedLeft (0.5f * inner.getWidth());
                    places.add (activeSegment.reduced (1.0f, 0.0f).expanded (3.0f, 2.0f).expanded (1.0f));
                }

                if (id == "effect-toggle")
                    places.add (juce::Rectangle<float> (body.getRight() - 20.0f, body.getCentreY() - 4.0f, 8.0f, 8.0f).expanded (6.0f));

                int outside = 0, inked = 0;

                for (int y = 0; y < picture.getHeight(); ++y)
                    for (int x = 0; x < picture.getWidth(); ++x)
                        if (picture.getPixelAt (x, y).getAlpha() > 0)
                        {
                            ++inked;
                            outside += places.containsPoint (juce::Point<float> ((float) (x - origin) + 0.5f, (float) (y - origin) + 0.5f)) ? 0 : 1;
                        }

                EXPECT_EQ (outside, 0);

                // Without a size, no body, and nothing that is filled around it: a few pixels of collapsed outlines.
                if (w == 0 && h == 0 && (id.isEmpty() || id.endsWith ("action")))
                {
                    EXPECT_LE (inked, 4 * reach * reach);
                }
            }
}

TEST (ComboLookAndFeel, FavouriteItemsAreDrawnInGold)
{
    EXPECT_FLOAT_EQ (comboLookAndFeel().getPopupMenuFont().getHeight(), 13.0f);

    // A favourite has a faint gold bar even at rest; any other item has none.
    const auto favourite = renderMenuItem (star (0x2605, "Foo"), false).getPixelAt (6, 10);
    EXPECT_NEAR (favourite.getAlpha(), 20, 2);
    EXPECT_GT (favourite.getRed(), 240);
    EXPECT_NEAR (favourite.getGreen(), 188, 6);
    EXPECT_NEAR (favourite.getBlue(), 88, 6);
    EXPECT_EQ (renderMenuItem (star (0x2606, "Foo"), false).getPixelAt (6, 10).getAlpha(), 0);
    EXPECT_GT (renderMenuItem (star (0x2606, "Foo"), true).getPixelAt (6, 10).getAlpha(), 20);

    // Text colours: gold for favourites, blue-grey otherwise, dim when the item is inactive.
    const auto strongestText = [] (const juce::Image& image)
    {
        juce::Colour strongest (0x00000000);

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
    const auto line = separator.getPixelAt (100, 3).getAlpha() + separator.getPixelAt (100, 4).getAlpha();
    EXPECT_NEAR (line, 26, 4);
    EXPECT_EQ (separator.getPixelAt (5, 3).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (100, 0).getAlpha(), 0);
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
    EXPECT_GT (image.getPixelAt (50, 0).getBrightness(), image.getPixelAt (50, 1).getBrightness());
}

// Every editor uses the one instance of each look-and-feel; the component IDs pick the button styles.
TEST (EditorLookAndFeels, SharedByEveryEditorAndReleasedWithIt)
{
    EditorFixture f;
    EditorFixture second;

    EXPECT_EQ (&f.button ("SAVE").getLookAndFeel(), &buttonLookAndFeel());
    EXPECT_EQ (&second.button ("INSPIRE").getLookAndFeel(), &buttonLookAndFeel());
    EXPECT_EQ (&f.categoryBox().getLookAndFeel(), &comboLookAndFeel());
    EXPECT_EQ (&f.aboutOverlay().getCloseButton().getLookAndFeel(), &buttonLookAndFeel());

    const struct { const char* text; const char* id; bool toggles; } buttons[] {
        { "SOFT", "mode-switch", true }, { "INSPIRE", "primary-action", false }, { "EVOLVE", "secondary-action", false },
        { "CHORUS", "effect-toggle", true }, { "REVERB", "effect-toggle", true }, { "SAVE", "", false }, { "ABOUT", "", false },
    };

    for (const auto& b : buttons)
    {
        EXPECT_EQ (f.button (b.text).getComponentID(), juce::String (b.id)) << b.text;
        EXPECT_EQ (f.button (b.text).getClickingTogglesState(), b.toggles) << b.text;
    }
}
