/*
 * A shared LookAndFeel for combo boxes and their popup menus. It paints a gradient menu background
 * with a thin border and rounded highlight bars, and draws items in the editor's 13 pt font. Any
 * item whose first character is code point 0x2605 gets a warmer tint. The combo box's label keeps
 * JUCE's own drawing when the text fits. When the text would be cut even at the minimum horizontal
 * scale, the font is shrunk until it fits.
 */
#include "VeylithComboLookAndFeel.h"
#include "EditorDrawing.h"

namespace
{
    using juce::Colour;
    namespace Colours = juce::Colours;

    class VeylithComboLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        ~VeylithComboLookAndFeel() override = default;

        void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override
        {
            // A vertical gradient from the top to the bottom edge, with one extra stop at 0.45.
            juce::ColourGradient fill (Colour (0xfa181c28), 0.0f, 0.0f, Colour (0xfa080a12), 0.0f, (float) height, false);
            fill.addColour (0.45, Colour (0xfa121620));
            g.setGradientFill (fill);
            g.fillRect (0, 0, width, height);

            g.setColour (Colours::white.withAlpha ((juce::uint8) 26));
            g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);
        }

        void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                bool isHighlighted, bool, bool, const juce::String& text, const juce::String&,
                                const juce::Drawable*, const Colour* textColour) override
        {
            const auto x = (float) area.getX();
            const auto y = (float) area.getY();
            const auto w = area.getWidth();
            const auto h = area.getHeight();

            if (isSeparator)
            {
                // A 1 px line across the item's vertical middle, inset 10 px at each end; jmax
                // keeps the length from going negative.
                const auto cy = y + 0.5f * (float) juce::jmax (h, 0);
                g.setColour (Colours::white.withAlpha ((juce::uint8) 26));
                g.drawLine (x + 10.0f, cy, x + 10.0f + (float) juce::jmax (w - 20, 0), cy, 1.0f);
                return;
            }

            // The highlight bar is inset 4 px sideways and 1 px vertically so adjacent bars do not
            // touch.
            const juce::Rectangle<float> bar (x + 4.0f, y + 1.0f, (float) juce::jmax (w - 8, 0), (float) juce::jmax (h - 2, 0));
            const bool favourite = text[0] == (juce::juce_wchar) 0x2605;

            if (isHighlighted)
            {
                juce::ColourGradient fill (Colours::white.withAlpha ((juce::uint8) (favourite ? 41 : 26)), bar.getTopLeft(),
                                           Colours::black.withAlpha ((juce::uint8) 20), bar.getBottomRight(), false);
                fill.addColour (0.45, Colour (favourite ? 0xffffbc58 : 0xff849cff).withAlpha ((juce::uint8) 36));
                g.setGradientFill (fill);
                g.fillRoundedRectangle (bar, 7.0f);
            }
            else if (favourite)
            {
                g.setColour (Colour (0x14ffbc58));
                g.fillRoundedRectangle (bar, 7.0f);
            }

            g.setFont (getPopupMenuFont());

            // A text colour passed by the caller replaces the default palette for both favourite
            // and ordinary items.
            const auto base = textColour != nullptr ? *textColour : Colour (favourite ? 0xffffbc58 : 0xffbcc2e0);

            // Disabled items fall to alpha 89, highlighted ones are brightened by 0.18, and the
            // rest use 245 for favourites and 209 otherwise.
            if (! isActive)
                g.setColour (base.withAlpha ((juce::uint8) 89));
            else if (isHighlighted)
                g.setColour (base.brighter (0.18f));
            else
                g.setColour (base.withAlpha ((juce::uint8) (favourite ? 245 : 209)));

            // The text sits 12 px in from each side, left-aligned on a single line.
            g.drawFittedText (text, { area.getX() + 12, area.getY(), juce::jmax (w - 24, 0), juce::jmax (h, 0) },
                              juce::Justification::centredLeft, 1);
        }

        juce::Font getPopupMenuFont() override
        {
            return editorFont (13.0f);
        }

        /** The name shown in a combo box. JUCE squeezes a long one to 70 % of its width and then cuts it, which left
            "Bass Atmo..." in the category box; a name too long for that is drawn a pixel smaller at a time, down to
            9, until squeezing fits it. A name that fits is drawn exactly as before. */
        void drawLabel (juce::Graphics& g, juce::Label& label) override
        {
            const auto font = getLabelFont (label);
            const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
            const auto text = label.getText();

            // Text that is being edited or already fits goes straight to the base drawing, so only
            // overlong names take the shrinking path.
            if (label.isBeingEdited() || fitsWhole (font, text, textArea, label.getMinimumHorizontalScale()))
            {
                LookAndFeel_V4::drawLabel (g, label);
                return;
            }

            auto smaller = font;

            // Shrinks 1 px per pass and stops once the text fits or the height is 9 or less, even
            // if the text still does not fit; e.g. a 15 px font that never fits ends at 9.
            while (smaller.getHeight() > 9.0f && ! fitsWhole (smaller, text, textArea, label.getMinimumHorizontalScale()))
                smaller.setHeight (smaller.getHeight() - 1.0f);

            // LookAndFeel_V2::drawLabel with the smaller font.
            const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
            g.fillAll (label.findColour (juce::Label::backgroundColourId));
            g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
            g.setFont (smaller);
            // Allows as many lines as whole font heights fit in the area, but at least one.
            g.drawFittedText (text, textArea, label.getJustificationType(),
                              juce::jmax (1, (int) ((float) textArea.getHeight() / smaller.getHeight())),
                              label.getMinimumHorizontalScale());
            g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
            g.drawRect (label.getLocalBounds());
        }

    private:
        /** Whether juce::Graphics::drawFittedText keeps the whole line: its width, squeezed as far as allowed, is
            less than the area's (the test GlyphArrangement::addFittedText makes before it would cut). */
        static bool fitsWhole (const juce::Font& font, const juce::String& text, juce::Rectangle<int> area,
                               float minimumHorizontalScale)
        {
            // A minimum scale of zero stands for JUCE's default factor.
            if (minimumHorizontalScale == 0.0f)
                minimumHorizontalScale = juce::Font::getDefaultMinimumHorizontalScaleFactor();

            juce::GlyphArrangement line;
            line.addLineOfText (font, text.trim(), 0.0f, 0.0f);

            // Empty or whitespace-only text counts as fitting.
            if (line.getNumGlyphs() == 0)
                return true;

            // The line's width runs from the first glyph's left edge to the last glyph's right
            // edge; e.g. a width of 120 at scale 0.7 gives 84, which fits in 90 px.
            const auto width = line.getGlyph (line.getNumGlyphs() - 1).getRight() - line.getGlyph (0).getLeft();
            return width <= 0.0f || width * minimumHorizontalScale < (float) area.getWidth();
        }
    };
}

juce::LookAndFeel& comboLookAndFeel()
{
    // Built on first use rather than at load time, so it never races JUCE's own static colours.
    static VeylithComboLookAndFeel instance;
    return instance;
}
