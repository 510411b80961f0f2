#include "EditorUnderlay.h"

/** An orb's cached-image hook: JUCE asks it to paint the orb (already in the underlay, so nothing to do) and tells
    it which part of the orb needs repainting, which makes that part of the underlay stale. */
class EditorUnderlay::OrbHook : public juce::CachedComponentImage
{
public:
    OrbHook (EditorUnderlay& u, juce::Component& o) : underlay (u), orb (o) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override                                   { return invalidate (orb.getLocalBounds()); }
    void releaseResources() override {}

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        underlay.orbChanged (orb, area);
        return true;   // and the window repaints that part
    }

private:
    EditorUnderlay& underlay;
    juce::Component& orb;
};

EditorUnderlay::EditorUnderlay (juce::Component& e, std::function<void (juce::Graphics&)> background,
                                juce::Component& firstOrb, juce::Component& secondOrb)
    : editor (e), paintBackground (std::move (background)), orbs { &firstOrb, &secondOrb }
{
    for (auto* orb : orbs)
        orb->setCachedComponentImage (new OrbHook (*this, *orb));
}

EditorUnderlay::~EditorUnderlay()
{
    for (auto* orb : orbs)
        orb->setCachedComponentImage (nullptr);
}

void EditorUnderlay::orbChanged (juce::Component& orb, juce::Rectangle<int> area)
{
    stale.add (editor.getLocalArea (&orb, area.toFloat()));
}

void EditorUnderlay::paint (juce::Graphics& g)
{
    const auto contextScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto size = (editor.getLocalBounds().toFloat() * contextScale).getSmallestIntegerContainer();

    if (image.isNull() || contextScale != scale || image.getBounds() != size)
    {
        scale = contextScale;
        // Without alpha: every pixel of it is opaque, and JUCE draws an opaque image onto the window's image by
        // storing its pixels rather than blending them.
        image = juce::Image (juce::Image::RGB, juce::jmax (1, size.getWidth()), juce::jmax (1, size.getHeight()), false,
                             juce::SoftwareImageType());
        stale.clear();
        paintInto (image.getBounds());
    }

    if (! stale.isEmpty())
    {
        juce::RectangleList<int> area;

        // A pixel beyond each stale area: an orb's edge pixels are shared with whatever lies next to it.
        for (const auto& r : stale)
            area.add ((r * scale).getSmallestIntegerContainer().expanded (1).getIntersection (image.getBounds()));

        stale.clear();
        paintInto (area);
    }

    // Only the part inside the clip is drawn: JUCE prepares an edge table as large as the image drawn, which for the
    // whole window costs more than the copy.
    const auto part = (g.getClipBounds().toFloat() * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());

    if (part.isEmpty())
        return;

    const auto section = image.getClippedImage (part);

    if (scale == 1.0f)
        g.drawImageAt (section, part.getX(), part.getY());
    else
        g.drawImageTransformed (section, juce::AffineTransform::translation (part.getPosition().toFloat()).scaled (1.0f / scale));
}

void EditorUnderlay::paintInto (const juce::RectangleList<int>& area)
{
    juce::Graphics g (image);
    g.reduceClipRegion (area);
    g.addTransform (juce::AffineTransform::scale (scale));

    paintBackground (g);

    // As JUCE paints a transformed child: its transform, a clip to its bounds, then its position as the origin.
    for (auto* orb : orbs)
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.addTransform (orb->getTransform());

        if (g.reduceClipRegion (orb->getBounds()))
        {
            g.setOrigin (orb->getPosition());
            orb->paint (g);
        }
    }
}
