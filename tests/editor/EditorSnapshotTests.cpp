#include "EditorTestSupport.h"

/*  The editor's look, pinned down by reference pictures of one scene (every macro off its default, one knob full and
    one empty, the voicing switch on, the centre visual some way into its animation). The pictures in
    tests/editor/reference, at the smallest and the design size, were painted by the editor before its painting kept
    anything between paints or drew through a renderer of its own; the window's painting now, with all of that, must
    match them. At the largest size, whose picture would be too large to keep, and at every other size, the window's
    painting must equal what JUCE's own renderer paints of the editor afresh, also after repaints of parts of it.

    VEYLITH_WRITE_REFERENCES=<folder> writes the scene's pictures there instead of comparing them. The pictures the
    window painted go to $VEYLITH_SNAPSHOT_DIR (else editor-snapshots in the working directory), for a person to see. */

namespace
{
    const juce::File referenceFolder { VEYLITH_EDITOR_REFERENCE_DIR };

    const std::pair<const char*, float> sceneParameters[] {
        { "veylith", 0.63f }, { "drift", 0.18f }, { "tone", 0.9f }, { "motion", 0.27f }, { "depth", 0.74f },
        { "width", 0.41f }, { "space", 0.66f }, { "air", 0.12f }, { "warmth", 0.1f }, { "attack", 0.2f },
        { "decay", 0.85f }, { "sustain", 0.33f }, { "release", 0.58f }, { "output", 0.3f }, { "sparkleAmount", 1.0f },
        { "reverbAmount", 0.0f }, { "glowAmount", 0.7f }, { "chorusAmount", 0.5f }, { "ensembleAmount", 0.8f },
        { "dimensionAmount", 0.4f }, { "chorus", 1.0f }, { "ensemble", 1.0f }, { "dimension", 0.0f }, { "reverb", 1.0f },
        { "quenraMode", 1.0f },
    };

    constexpr int sceneAnimationTicks = 150;

    void setUpScene (EditorFixture& f)
    {
        for (const auto& [id, value] : sceneParameters)
            f.setParameter (id, value);

        for (int i = 0; i < sceneAnimationTicks; ++i)
            f.visionCore().timerCallback();
    }

    juce::String pictureName (juce::Point<int> size)
    {
        return "editor-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png";
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream stream (file);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
    }

    juce::File snapshotFolder()
    {
        const auto configured = juce::SystemStats::getEnvironmentVariable ("VEYLITH_SNAPSHOT_DIR", {});
        return configured.isNotEmpty() ? juce::File (configured)
                                       : juce::File::getCurrentWorkingDirectory().getChildFile ("editor-snapshots");
    }

    /** The editor's window is opaque: pictures are compared, and stored, without alpha. */
    juce::Image opaque (const juce::Image& image)    { return image.convertedToFormat (juce::Image::RGB); }

    /** Fails where a colour channel of a pixel differs by more than `tolerance`, naming the worst pixel. */
    ::testing::AssertionResult sameWithin (const juce::Image& picture, const juce::Image& reference, int tolerance)
    {
        if (picture.getBounds() != reference.getBounds())
            return ::testing::AssertionFailure() << "size " << picture.getBounds().toString() << " against "
                                                 << reference.getBounds().toString();

        const juce::Image::BitmapData a (picture, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (reference, juce::Image::BitmapData::readOnly);
        int worst = 0, over = 0;
        juce::Point<int> where;

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto p = a.getPixelColour (x, y), q = b.getPixelColour (x, y);
                const auto d = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                           std::abs (p.getBlue() - q.getBlue()));
                over += d > tolerance ? 1 : 0;

                if (d > worst)
                {
                    worst = d;
                    where = { x, y };
                }
            }

        if (over == 0)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << over << " pixels differ by more than " << tolerance << ", the most ("
                                             << worst << ") at " << where.toString();
    }
}

/*  The fixture's editor with its animation counted, and the same picture painted by a new editor, built now from the
    processor's state: nothing the first editor kept from earlier paints can reach that picture. */
struct CountedScene
{
    CountedScene()    { setUpScene (f); ticks = sceneAnimationTicks; }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            f.visionCore().timerCallback();

        ticks += count;
    }

    juce::Image paintedAfresh()
    {
        std::unique_ptr<VeylithAudioProcessorEditor> fresh (dynamic_cast<VeylithAudioProcessorEditor*> (f.processor.createEditor()));
        fresh->setVisible (true);
        fresh->setSize (f.editor->getWidth(), f.editor->getHeight());

        for (auto* child : fresh->getChildren())
            if (auto* core = dynamic_cast<VisionCore*> (child))
                for (int i = 0; i < ticks; ++i)
                    core->timerCallback();

        if (f.aboutOverlay().isVisible())
            fresh->showAboutOverlay();

        return fresh->createComponentSnapshot (fresh->getLocalBounds(), true, 1.0f);
    }

    EditorFixture f;
    int ticks = 0;
};

TEST (EditorSnapshot, TheWindowLooksAsTheReferencePictures)
{
   #if JUCE_WINDOWS
    GTEST_SKIP() << "the reference pictures hold Linux's text, which JUCE draws with other glyphs on Windows";
   #endif

    const auto writeTo = juce::SystemStats::getEnvironmentVariable ("VEYLITH_WRITE_REFERENCES", {});

    EditorFixture f;
    setUpScene (f);
    WindowStandIn window (*f.editor);

    for (const auto size : { juce::Point<int> (885, 540), { 1180, 720 }, { 2360, 1440 } })
    {
        SCOPED_TRACE (pictureName (size));
        f.editor->setSize (size.x, size.y);
        window.paintPending();
        const auto picture = opaque (window.picture);
        EXPECT_TRUE (writePng (picture, snapshotFolder().getChildFile (pictureName (size))));

        if (writeTo.isNotEmpty())
        {
            ASSERT_TRUE (writePng (opaque (f.snapshot()), juce::File (writeTo).getChildFile (pictureName (size))));
            continue;
        }

        const auto referenceFile = referenceFolder.getChildFile (pictureName (size));

        if (! referenceFile.existsAsFile())
            continue;   // the largest size: see the next test

        const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);
        ASSERT_TRUE (reference.isValid()) << referenceFile.getFullPathName();
        EXPECT_TRUE (sameWithin (picture, reference, 1));
    }
}

TEST (EditorSnapshot, TheWindowPaintsWhatJucePaintsAtEverySize)
{
    CountedScene scene;
    auto& f = scene.f;
    WindowStandIn window (*f.editor);

    for (const auto size : { juce::Point<int> (2360, 1440), { 885, 540 }, { 1180, 720 }, { 1475, 720 }, { 1000, 900 } })
    {
        SCOPED_TRACE (pictureName (size));
        f.editor->setSize (size.x, size.y);
        window.paintPending();
        EXPECT_TRUE (sameWithin (window.picture, scene.paintedAfresh(), 0));
    }
}

// The window repaints only what its editor asks for. After each kind of change, the picture those repaints leave
// must be the picture a new editor paints afresh: nothing stale, nothing painted twice. (The centre visual takes a
// change of its colours at its next frame, as it always has, so every step ends with a frame.)
// JUCE's rasteriser draws the edge of a nearly level segment a step differently when the sides of the clip lie
// elsewhere, so a part repainted alone can differ from the same part of a whole repaint by a step or two, with JUCE's
// own renderer as with ours; anything stale or missing differs by far more.
TEST (EditorSnapshot, RepaintedPartsKeepTheWholePictureRight)
{
    CountedScene scene;
    auto& f = scene.f;

    for (const auto size : { juce::Point<int> (885, 540), { 2360, 1440 } })
    {
        f.editor->setSize (size.x, size.y);
        WindowStandIn window (*f.editor);

        const std::pair<const char*, std::function<void()>> changes[] {
            { "animation", [&] { scene.tick (3); } },
            { "first orb", [&] { f.setParameter ("veylith", f.raw ("veylith") < 0.5f ? 0.88f : 0.12f); } },
            { "second orb", [&] { f.setParameter ("drift", f.raw ("drift") < 0.5f ? 0.97f : 0.03f); } },
            { "both orbs", [&] { f.setParameter ("veylith", 0.5f); f.setParameter ("drift", 0.51f); } },
            { "output", [&] { f.setParameter ("output", f.raw ("output") < 0.5f ? 0.91f : 0.09f); } },
            { "knob", [&] { f.setParameter ("warmth", f.raw ("warmth") < 0.5f ? 0.8f : 0.2f); } },
            { "switches", [&] { f.setParameter ("quenraMode", 0.0f); f.setParameter ("dimension", 1.0f); } },
            { "colours of the centre visual only", [&] { f.setParameter ("glowAmount", f.raw ("glowAmount") < 0.5f ? 0.95f : 0.05f); } },
            { "about box", [&] { f.editor->showAboutOverlay(); } },
            { "about box closed", [&] { f.editor->hideAboutOverlay(); } },
        };

        for (const auto& [name, change] : changes)
        {
            SCOPED_TRACE (pictureName (size) + ", " + name);
            change();
            window.paintPending();
            scene.tick();
            window.paintPending();
            EXPECT_TRUE (sameWithin (window.picture, scene.paintedAfresh(), 2));
        }
    }
}

// Turning OUTPUT repaints the ring, its level bar and its readout, and nothing else; an animation frame repaints the
// centre visual alone; a moving orb repaints that orb alone.
TEST (EditorSnapshot, ChangesRepaintOnlyWhatTheyChange)
{
    EditorFixture f;

    for (const auto size : { juce::Point<int> (1180, 720), { 885, 540 }, { 2360, 1440 } })
    {
        f.editor->setSize (size.x, size.y);
        WindowStandIn window (*f.editor);
        const auto transform = f.editor->getDesignTransform();

        const auto withinDesignAreas = [&] (std::initializer_list<juce::Rectangle<float>> areas) -> ::testing::AssertionResult
        {
            juce::RectangleList<int> allowed;

            for (const auto& area : areas)
                allowed.add (area.transformedBy (transform).getSmallestIntegerContainer().expanded (1));

            if (window.asked.empty())
                return ::testing::AssertionFailure() << "nothing was repainted";

            for (const auto& area : window.asked)
                if (! allowed.containsRectangle (area))
                    return ::testing::AssertionFailure() << "repainted " << area.toString();

            return ::testing::AssertionSuccess();
        };

        const auto ringAreas = f.editor->getOutputRingAreas();

        for (const auto value : { 0.0f, 0.37f, 1.0f })
        {
            window.asked.clear();
            f.setParameter ("output", value);
            EXPECT_TRUE (withinDesignAreas ({ ringAreas[0], ringAreas[1], ringAreas[2] })) << size.toString();
        }

        // The areas lie where the ring, the bar and the readout are drawn: OUTPUT's caption to the left of the readout
        // is not among them.
        EXPECT_FALSE (ringAreas[2].contains (juce::Point<float> (850.0f, 642.0f)));

        window.asked.clear();
        f.visionCore().timerCallback();
        EXPECT_TRUE (withinDesignAreas ({ { 450.0f, 30.0f, 280.0f, 320.0f } })) << size.toString();

        window.asked.clear();
        f.setParameter ("drift", f.raw ("drift") < 0.5f ? 0.77f : 0.23f);
        EXPECT_TRUE (withinDesignAreas ({ { 712.0f, 55.0f, 450.0f, 390.0f } })) << size.toString();
    }
}

// An animation frame asks for a repaint of every pixel it changes, however far the animation has moved and at any
// size, but not of the strips of the centre visual's box above and below its halo, where it never draws.
TEST (EditorSnapshot, AnAnimationFrameRepaintsWhatItChangesAndNotTheStripsBeyondTheHalo)
{
    EditorFixture f;

    for (const auto size : { juce::Point<int> (885, 540), { 1180, 720 }, { 2360, 1440 }, { 1475, 720 } })
    {
        SCOPED_TRACE (pictureName (size));
        f.editor->setSize (size.x, size.y);
        WindowStandIn window (*f.editor);
        const auto before = f.snapshot();

        window.asked.clear();

        for (int tick = 0; tick < 40; ++tick)
            f.visionCore().timerCallback();

        const auto after = f.snapshot();
        juce::RectangleList<int> repainted;

        for (const auto& area : window.asked)
            repainted.add (area);

        const juce::Image::BitmapData a (before, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (after, juce::Image::BitmapData::readOnly);
        int changed = 0, changedOutside = 0;

        for (int y = 0; y < before.getHeight(); ++y)
            for (int x = 0; x < before.getWidth(); ++x)
                if (a.getPixelColour (x, y) != b.getPixelColour (x, y))
                {
                    ++changed;
                    changedOutside += repainted.containsPoint ({ x, y }) ? 0 : 1;
                }

        EXPECT_GT (changed, 1000);
        EXPECT_EQ (changedOutside, 0);

        const auto box = juce::Rectangle<float> (450.0f, 30.0f, 280.0f, 320.0f).transformedBy (f.editor->getDesignTransform());

        for (const auto corner : { box.getTopLeft(), box.getTopRight() + juce::Point<float> (-1.0f, 0.0f),
                                   box.getBottomLeft() + juce::Point<float> (0.0f, -1.0f), box.getBottomRight() - juce::Point<float> (1.0f, 1.0f) })
            EXPECT_FALSE (repainted.containsPoint (corner.toInt())) << corner.toString();
    }
}

// A host that scales the editor (a high-density display, say) has it paint at a scale of its own: what the editor
// keeps between paints is then kept at that scale, and the picture is the one the editor paints at the size it is
// scaled to.
TEST (EditorSnapshot, AHostsScaleIsPaintedAsTheSizeItScalesTo)
{
    CountedScene scene;
    auto& f = scene.f;
    ASSERT_EQ (f.editor->getBounds(), juce::Rectangle<int> (0, 0, 1180, 720));

    auto scaled = f.editor->createComponentSnapshot (f.editor->getLocalBounds(), true, 2.0f);
    f.editor->setSize (2360, 1440);
    auto atSize = scene.paintedAfresh();

    // The framework's resize corner is the one thing not drawn in the design space: 18 pixels wide whatever the size.
    for (auto* picture : { &scaled, &atSize })
        picture->clear ({ 2360 - 40, 1440 - 40, 40, 40 });

    EXPECT_TRUE (sameWithin (scaled, atSize, 1));
}
