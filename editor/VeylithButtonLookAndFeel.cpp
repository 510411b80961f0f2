/*
 * A single shared LookAndFeel that paints the editor's text buttons, picking a look from each
 * button's component ID. drawButtonBackground and drawButtonText branch on the same IDs.
 * "mode-switch" gets a two-track switch with a pill on its active side, and two fixed voicing
 * names replace the button's own text. "primary-action" and "secondary-action" go through one
 * glass routine driven by a GlassStyle table, and any other ID gets the plain style.
 * "effect-toggle" adds an LED on the right and narrows its text area to keep clear of it.
 */
#include "VeylithButtonLookAndFeel.h"
#include "EditorDrawing.h"

namespace
{
    using juce::Colour;
    namespace Colours = juce::Colours;

    // Takes a 0–1 float alpha; alphaByte takes a 0–255 count and casts it to uint8, so its
    // argument must stay in that range (87 is about 0.34).
    Colour alpha (Colour colour, float a)         { return colour.withAlpha (a); }
    Colour alphaByte (Colour colour, int a)       { return colour.withAlpha ((juce::uint8) a); }

    // A linear gradient (false means not radial) from the area's top-left to its bottom-right
    // corner; callers add middle stops to it.
    juce::ColourGradient diagonalGradient (juce::Rectangle<float> area, Colour start, Colour end)
    {
        return { start, area.getTopLeft(), end, area.getBottomRight(), false };
    }

    /** The accent, glow and body alphas of the three glassy styles; plain has no accent. */
    struct GlassStyle
    {
        // When false, drawGlassBody skips the glow rings, the inner wash and the 0.18 body stop;
        // accent is still used for the body's start colour and the border.
        bool hasAccent;
        Colour accent;
        // Alphas of the glow when up and when pressed, the thickness of the outer and second
        // rings, and how far the inner wash is inset.
        float glow, glowDown, glowThickness, secondRingThickness, washInset;
        float bodyStart, bodyStartDown, bodyMiddle;
        float border, borderHighlighted;
    };

    // Initialisers follow the field order of GlassStyle; the plain style's white accent makes its
    // body start and border a faint white wash.
    const GlassStyle primaryStyle   { true,  Colour (0xffae66ff), 0.30f, 0.24f, 3.0f, 2.0f, 4.0f, 0.34f, 0.24f, 0.18f, 0.54f, 0.78f };
    const GlassStyle secondaryStyle { true,  Colour (0xffa468f5), 0.20f, 0.16f, 2.2f, 1.5f, 4.8f, 0.22f, 0.16f, 0.10f, 0.34f, 0.48f };
    const GlassStyle plainStyle     { false, Colours::white,      0.0f,  0.0f,  0.0f, 0.0f, 0.0f, 0.085f, 0.055f, 0.0f, 0.18f, 0.30f };

    class VeylithButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        ~VeylithButtonLookAndFeel() override = default;

        void drawButtonBackground (juce::Graphics& g, juce::Button& button, const Colour&,
                                   bool highlighted, bool down) override
        {
            const auto& id = button.getComponentID();
            // Inset by 0.8 px on every side so the 1.1 px border is not clipped; jmax keeps a
            // button narrower than 1.6 px from getting a negative size.
            const juce::Rectangle<float> r (0.8f, 0.8f,
                                            juce::jmax ((float) button.getWidth() - 1.6f, 0.0f),
                                            juce::jmax ((float) button.getHeight() - 1.6f, 0.0f));

            // The mode switch has its own complete drawing and returns before any glass body is
            // painted.
            if (id == "mode-switch")
            {
                drawModeSwitch (g, r, button.getToggleState(), down);
                return;
            }

            // Any ID other than the two action IDs falls back to plainStyle, including
            // "effect-toggle", which becomes plain glass plus an LED.
            const auto& style = id == "primary-action"   ? primaryStyle
                              : id == "secondary-action" ? secondaryStyle
                                                         : plainStyle;
            drawGlassBody (g, r, style, highlighted, down);

            if (id == "effect-toggle")
                drawLed (g, r, button.getToggleState());
        }

        void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool) override
        {
            const auto& id = button.getComponentID();
            const auto w = button.getWidth();
            const auto h = button.getHeight();

            if (id == "mode-switch")
            {
                // The two voicing names stand in for the button's own text; the active one is bright.
                const bool on = button.getToggleState();
                // 8 px margins on both sides; the right half takes area - area / 2 so an odd width
                // loses no pixel, e.g. w = 101 gives area 85, split 42 and 43.
                const auto area = juce::jmax (w - 16, 0);
                const auto height = juce::jmax (h - 4, 0);

                g.setFont (editorFont (10.8f));
                // When toggled on, the left name dims to 133 and the right name brightens to 235,
                // matching drawModeSwitch, which puts the pill on the right half when on.
                g.setColour (alphaByte (Colour (0xffc6d8ff), on ? 133 : 235));
                g.drawFittedText ("VEYLITH", { 8, 2, area / 2, height }, juce::Justification::centred, 1);
                g.setColour (alphaByte (Colour (0xffffe4bc), on ? 235 : 133));
                g.drawFittedText ("QUENRA", { 8 + area / 2, 2, area - area / 2, height }, juce::Justification::centred, 1);
                return;
            }

            // Narrow buttons (60 px or less) keep a 4 px side margin and wider ones 18 px; e.g. w
            // = 120 leaves a text area at x 18 that is 84 wide.
            const auto indent = w <= 60 ? 4 : 18;
            juce::Rectangle<int> area (indent, 0, juce::jmax (w - 2 * indent, 0), juce::jmax (h, 0));

            if (id == "effect-toggle")
                area.setWidth (area.getWidth() - juce::jmin (area.getWidth(), 18));   // keep clear of the LED

            if (id == "primary-action")
                g.setColour (alphaByte (Colour (0xffebdcff), highlighted ? 250 : 230));
            else if (id == "secondary-action")
                g.setColour (alphaByte (Colour (0xffe1d6ff), highlighted ? 235 : 209));
            else
                g.setColour (alphaByte (Colours::white, highlighted ? 235 : 194));

            // Buttons 36 px wide or less get the larger 16 pt font; wider ones get 13 pt.
            g.setFont (editorFont (w > 36 ? 13.0f : 16.0f));
            g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1);
        }

    private:
        static void drawModeSwitch (juce::Graphics& g, juce::Rectangle<float> r, bool on, bool down)
        {
            const Colour accent (on ? 0xffffb060 : 0xff7892ff);

            g.setColour (alpha (accent, down ? 0.18f : 0.24f));
            g.drawRoundedRectangle (r.reduced (0.2f), 11.0f, 3.2f);
            g.setColour (alpha (accent, down ? 0.10f : 0.14f));
            g.drawRoundedRectangle (r.reduced (2.0f), 10.0f, 2.0f);

            // A drop shadow shifted 2 px down, painted before the body so only its lower edge
            // shows below it.
            g.setColour (alphaByte (Colours::black, 92));
            g.fillRoundedRectangle (r.translated (0.0f, 2.0f), 11.0f);

            auto body = diagonalGradient (r, alpha (accent, down ? 0.12f : 0.18f), alphaByte (Colours::black, 158));
            body.addColour (0.35, Colour (0xf51a1224));
            body.addColour (0.72, Colour (0xf50f141e));
            g.setGradientFill (body);
            g.fillRoundedRectangle (r, 11.0f);

            // The inner area is inset 8 px horizontally and 5 px vertically and split into two
            // equal tracks, each with its own tinted gradient.
            const auto inner = r.reduced (8.0f, 5.0f);
            const auto left = inner.withWidth (0.5f * inner.getWidth());
            const auto right = inner.withTrimmedLeft (0.5f * inner.getWidth());

            auto leftFill = diagonalGradient (left, Colour (0x387892ff), Colour (0xe0121622));
            leftFill.addColour (0.58, Colour (0xeb0e121e));
            g.setGradientFill (leftFill);
            g.fillRoundedRectangle (left, 8.5f);

            auto rightFill = diagonalGradient (right, Colour (0x2effb060), Colour (0xe01c1612));
            rightFill.addColour (0.58, Colour (0xeb141212));
            g.setGradientFill (rightFill);
            g.fillRoundedRectangle (right, 8.5f);

            // The pill covers the right track when on and the left track when off, shrunk by 1 px
            // at each side.
            const auto pill = (on ? right : left).reduced (1.0f, 0.0f);

            g.setColour (alpha (accent, on ? 0.30f : 0.26f));
            // A halo extending 3 px sideways and 2 px vertically beyond the pill.
            g.fillRoundedRectangle (pill.expanded (3.0f, 2.0f), 9.0f);

            auto pillFill = diagonalGradient (pill, alpha (accent, on ? 0.5f : 0.42f), Colour (0xeb121620));
            pillFill.addColour (0.65, alpha (accent, on ? 0.18f : 0.14f));
            g.setGradientFill (pillFill);
            g.fillRoundedRectangle (pill, 8.0f);

            // The rims and pill outline are drawn last so they sit on top of every fill.
            g.setColour (alphaByte (Colours::white, 41));
            g.drawRoundedRectangle (r.reduced (0.5f), 11.0f, 1.0f);
            g.setColour (alphaByte (Colours::black, 87));
            g.drawRoundedRectangle (r.reduced (2.0f), 9.0f, 1.0f);
            g.setColour (alphaByte (accent, 184));
            g.drawRoundedRectangle (pill.reduced (0.5f), 8.0f, 1.0f);
        }

        static void drawGlassBody (juce::Graphics& g, juce::Rectangle<float> r, const GlassStyle& style,
                                   bool highlighted, bool down)
        {
            g.setColour (alphaByte (Colours::black, 87));
            g.fillRoundedRectangle (r.translated (0.0f, 2.0f), 9.0f);

            // Both rings and the wash scale from one glow alpha; e.g. primary not pressed: 0.30,
            // then 0.165, then 0.084.
            if (style.hasAccent)
            {
                const auto glow = down ? style.glowDown : style.glow;

                g.setColour (alpha (style.accent, glow));
                g.drawRoundedRectangle (r.reduced (1.0f), 9.0f, style.glowThickness);
                g.setColour (alpha (style.accent, 0.55f * glow));
                g.drawRoundedRectangle (r.reduced (2.6f), 8.0f, style.secondRingThickness);
                g.setColour (alpha (style.accent, 0.28f * glow));
                g.fillRoundedRectangle (r.reduced (style.washInset), 6.6f);
            }

            // The body runs from the accent colour to black at alpha 148, with an optional accent
            // stop at 0.18 and a fixed dark stop at 0.42.
            auto body = diagonalGradient (r, alpha (style.accent, down ? style.bodyStartDown : style.bodyStart),
                                          alphaByte (Colours::black, 148));

            if (style.hasAccent)
                body.addColour (0.18, alpha (style.accent, style.bodyMiddle));

            body.addColour (0.42, Colour (0xeb12161f));
            g.setGradientFill (body);
            g.fillRoundedRectangle (r, 9.0f);

            // The border brightens under the mouse, e.g. primary goes from 0.54 to 0.78.
            g.setColour (alpha (style.accent, highlighted ? style.borderHighlighted : style.border));
            g.drawRoundedRectangle (r.reduced (0.5f), 9.0f, 1.1f);

            g.setColour (alphaByte (Colours::black, 87));
            g.drawRoundedRectangle (r.reduced (2.0f), 7.0f, 1.0f);
        }

        static void drawLed (juce::Graphics& g, juce::Rectangle<float> r, bool on)
        {
            const Colour led (on ? 0xffbe82ff : 0xff48385c);
            // The 8 px LED core sits 20 px in from the right edge and is centred vertically; the
            // 14 px shadow starting 3 px before it shares the core's centre (x0 + 4).
            const auto x0 = r.getRight() - 20.0f;
            const auto y0 = r.getCentreY() - 4.0f;
            const auto spread = on ? 5.0f : 2.0f;

            g.setColour (alphaByte (Colours::black, 122));
            g.fillEllipse (x0 - 3.0f, y0 - 3.0f, 14.0f, 14.0f);
            g.setColour (alpha (led, on ? 0.42f : 0.16f));
            // The glow disc is 2 × spread + 8 wide around the same centre: 18 px when on, 12 px
            // when off.
            g.fillEllipse (x0 - spread, y0 - spread, 2.0f * spread + 8.0f, 2.0f * spread + 8.0f);
            g.setColour (alpha (led, on ? 0.96f : 0.5f));
            g.fillEllipse (x0, y0, 8.0f, 8.0f);
            g.setColour (alpha (Colours::white, on ? 0.55f : 0.16f));
            g.drawEllipse (x0 + 0.7f, y0 + 0.7f, 6.6f, 6.6f, 1.0f);
        }
    };
}

juce::LookAndFeel& buttonLookAndFeel()
{
    // Built on first use rather than at load time, so it never races JUCE's own static colours.
    static VeylithButtonLookAndFeel instance;
    return instance;
}
