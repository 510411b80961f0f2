/*
 * Tests of the about overlay: where its card and close button sit as the window changes size, and
 * how it opens, covers the editor, closes and reorders the editor's children. Each test builds its
 * own EditorFixture and drives the editor through its public calls and the buttons' onClick
 * handlers.
 */
#include "EditorTestSupport.h"

// The card scales with the window between 0.85 and 1.35; sizes round halves away from zero on
// single-precision products (580.5 -> 581, 212.5 -> 213, 22.5 -> 23).
TEST (AboutOverlay, CardAndCloseButtonFollowTheWindowSize)
{
    // Rows give window size and expected card and close bounds; 1475 x 720 keeps the 430 x 250
    // card of 1180 x 720, so extra width alone does not enlarge it.
    const struct { int w, h; juce::Rectangle<int> card, close; } cases[] {
        { 1180,  720, { 375, 235, 430, 250 }, { 547, 451, 86, 25 } },
        {  885,  540, { 259, 164, 366, 213 }, { 405, 345, 73, 21 } },
        { 2360, 1440, { 890, 551, 581, 338 }, { 1122, 851, 116, 34 } },
        { 1475,  720, { 522, 235, 430, 250 }, { 694, 451, 86, 25 } },
        { 1062,  648, { 338, 212, 387, 225 }, { 493, 404, 77, 23 } },
    };

    EditorFixture f;
    auto& overlay = f.aboutOverlay();

    for (const auto& c : cases)
    {
        f.editor->setSize (c.w, c.h);
        f.editor->showAboutOverlay();

        EXPECT_EQ (overlay.getBounds(), f.editor->getLocalBounds()) << c.w;
        // The scaling must come from the bounds themselves, never from a component transform.
        EXPECT_TRUE (overlay.getTransform().isIdentity());
        EXPECT_EQ (overlay.getCardBounds(), c.card) << c.w;
        EXPECT_EQ (overlay.getCloseButton().getBounds(), c.close) << c.w;
    }
}

TEST (AboutOverlay, OpensFromAboutAndClosesOutsideTheCardOrByClose)
{
    EditorFixture f;
    auto& ed = *f.editor;
    auto& overlay = f.aboutOverlay();
    // Taken before the overlay opens, as the brightness baseline for the check below.
    const auto withoutOverlay = f.snapshot();

    EXPECT_FALSE (overlay.isVisible());
    f.button ("ABOUT").onClick();
    ASSERT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getBounds(), ed.getLocalBounds());

    // It darkens the whole window and takes every click but the resize corner's.
    const auto withOverlay = f.snapshot();
    EXPECT_LT (withOverlay.getPixelAt (5, 5).getBrightness(), 0.35f * withoutOverlay.getPixelAt (5, 5).getBrightness() + 0.01f);
    EXPECT_EQ (ed.getComponentAt (243, 250), &overlay);
    EXPECT_EQ (ed.getComponentAt (1121, 580), &overlay);

    const auto card = overlay.getCardBounds();
    const struct { juce::Point<float> release; bool staysOpen; } releases[] {
        { card.getCentre().toFloat(), true },
        { { (float) card.getRight() - 1.0f, (float) card.getY() }, true },
        { { (float) card.getRight(), (float) card.getY() }, false },   // the card's right edge is outside
    };

    for (const auto& r : releases)
    {
        // Reopened each time, since the previous release may have closed it.
        ed.showAboutOverlay();
        // The release goes straight to the overlay, so only its own hit rule decides.
        overlay.mouseUp (mouseEventAt (overlay, r.release));
        EXPECT_EQ (overlay.isVisible(), r.staysOpen) << r.release.x;
    }

    // Closing brings ABOUT to the front; opening again puts the overlay back above it.
    ed.showAboutOverlay();
    overlay.getCloseButton().onClick();
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (ed.getIndexOfChildComponent (&f.button ("ABOUT")), ed.getIndexOfChildComponent (&overlay) + 1);

    ed.showAboutOverlay();
    EXPECT_GT (ed.getIndexOfChildComponent (&overlay), ed.getIndexOfChildComponent (&f.button ("ABOUT")));
    // The resize corner stays the last, topmost child, which is why it still gets its clicks.
    EXPECT_TRUE (dynamic_cast<juce::ResizableCornerComponent*> (ed.getChildren().getLast()) != nullptr);
}
