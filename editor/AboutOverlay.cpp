/*
 * An about box shown over the editor: a dimmed backdrop with a centred card of text rows and a
 * Close button. The card's size follows the owner's design scale, clamped, and is recomputed from
 * the current component size on every call, so layout, hit-testing and painting always agree. Both
 * the Close button and any click outside the card ask the owner to hide the overlay.
 */
#include "AboutOverlay.h"
#include "EditorDrawing.h"
#include "VeylithButtonLookAndFeel.h"

using AboutOverlay = VeylithAudioProcessorEditor::AboutOverlay;

AboutOverlay::AboutOverlay (VeylithAudioProcessorEditor& ownerEditor)
    : owner (&ownerEditor)
{
    // Set here and cleared again in the destructor, so the button never keeps the pointer past the
    // overlay's lifetime.
    closeButton.setLookAndFeel (&buttonLookAndFeel());
    closeButton.onClick = [this] { owner->hideAboutOverlay(); };
    addAndMakeVisible (closeButton);
    // Both this component and its children take clicks, so a click on the backdrop reaches mouseUp
    // instead of passing through.
    setInterceptsMouseClicks (true, true);
}

AboutOverlay::~AboutOverlay()
{
    closeButton.setLookAndFeel (nullptr);
}

float AboutOverlay::getCardScale() const
{
    const auto scale = owner->getDesignScale();
    // Clamps the owner's scale to 0.85..1.35: 0.7 gives 0.85, 1.5 gives 1.35 and 1.0 stays 1.0.
    return scale < 0.85f ? 0.85f : juce::jmin (scale, 1.35f);
}

juce::Rectangle<int> AboutOverlay::getCardBounds() const
{
    const auto scale = getCardScale();

    // At least 24 pixels of backdrop stay visible on every side.
    const auto width = juce::jmin (roundHalfAwayFromZero (430.0f * scale), juce::jmax (getWidth() - 48, 0));
    // For example, at scale 1.0 in a 400 x 300 overlay, the width is min(430, 352) = 352 and the
    // height is min(250, 252) = 250.
    const auto height = juce::jmin (roundHalfAwayFromZero (250.0f * scale), juce::jmax (getHeight() - 48, 0));

    // Integer halves centre the card: a 401-wide overlay with a 352-wide card puts it at x = 200 -
    // 176 = 24.
    return { getWidth() / 2 - width / 2, getHeight() / 2 - height / 2, width, height };
}

void AboutOverlay::resized()
{
    const auto card = getCardBounds();
    const auto scale = getCardScale();
    // The button sits in a 42-pixel band at the card's bottom, which is not scaled. At scale 1.0
    // the 25-pixel-high button sits (42 - 25) / 2 = 8 pixels below the band's top.
    const auto strip = juce::jmin (42, card.getHeight());
    const auto stripTop = card.getBottom() - strip;
    const auto buttonWidth = roundHalfAwayFromZero (86.0f * scale);
    const auto buttonHeight = roundHalfAwayFromZero (25.0f * scale);

    closeButton.setBounds (card.getX() + (card.getWidth() - buttonWidth) / 2,
                           stripTop + (strip - buttonHeight) / 2,
                           buttonWidth, buttonHeight);
}

void AboutOverlay::mouseUp (const juce::MouseEvent& event)
{
    // Clicks inside the card but off the button do nothing.
    if (! getCardBounds().contains (event.getPosition()))
        owner->hideAboutOverlay();
}

void AboutOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xad000000));

    const auto card = getCardBounds().toFloat();

    g.setColour (juce::Colour (0x6b000000));
    // A drop shadow: the card shape shifted 8 pixels down and drawn first, so the card covers all
    // of it but the lower edge.
    g.fillRoundedRectangle (card.translated (0.0f, 8.0f), 18.0f);

    juce::ColourGradient fill (juce::Colour (0xf5242a38), card.getTopLeft(), juce::Colour (0xfa080a12), card.getBottomRight(), false);
    fill.addColour (0.48, juce::Colour (0xfa121622));
    g.setGradientFill (fill);
    g.fillRoundedRectangle (card, 18.0f);

    g.setColour (juce::Colour (0x4ca47eff));
    g.drawRoundedRectangle (card, 18.0f, 1.5f);
    g.setColour (juce::Colour (0x29ffffff));
    // Inset by 3 pixels with the radius cut from 18 to 15, so the inner line runs parallel to the
    // outer border.
    g.drawRoundedRectangle (card.reduced (3.0f), 15.0f, 1.0f);

    auto column = juce::Rectangle<float> (card.getX() + 24.0f, card.getY() + 22.0f,
                                          juce::jmax (card.getWidth() - 48.0f, 0.0f),
                                          juce::jmax (card.getHeight() - 44.0f, 0.0f));

    // Each call takes its height off the top of column, so rows stack in call order. Text that
    // does not fit is cut with an ellipsis.
    const auto row = [&] (float height, const juce::String& text, float fontHeight, juce::uint32 colour)
    {
        const auto area = column.removeFromTop (height);
        g.setFont (editorFont (fontHeight));
        g.setColour (juce::Colour (colour));
        g.drawText (text, area, juce::Justification::centred, true);
    };

    const auto copyright = juce::String::charToString ((juce::juce_wchar) 0x00a9);

    // Row heights and gaps are fixed pixels and add up to 160, while the card scales; at the
    // smallest scale the column is 250 * 0.85 - 44 ≈ 168 high.
    row (32.0f, "Veylith", 24.0f, 0xffe8e2ff);
    row (22.0f, "by Talvik Audio", 14.0f, 0xffb8bed6);
    column.removeFromTop (10.0f);
    row (19.0f, "Version 1.0.6", 13.0f, 0xffd6dae4);
    column.removeFromTop (10.0f);
    row (19.0f, "Cinematic Pad Synth", 13.0f, 0xffd6dae4);
    column.removeFromTop (10.0f);
    row (19.0f, copyright + " Talvik Audio. All rights reserved.", 13.0f, 0xffd6dae4);
    row (19.0f, "talvik-audio.example", 13.0f, 0xff78d2ff);
}
