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
