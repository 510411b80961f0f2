#include "EditorTestSupport.h"
#include "QuickRenderer.h"

/*  The quick renderer must paint exactly the pixels of JUCE's own software renderer: the same scene is drawn through
    both into copies of one picture and the copies must be equal, bit for bit. */

namespace
{
    /** A picture to draw over: every kind of pixel the fills meet, opaque and translucent, dark and light. */
    juce::Image startingPicture (int w, int h, juce::Random& random)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);

        juce::ColourGradient wash (juce::Colour (0xff102030), 0.0f, 0.0f, juce::Colour (0x40e0c0a0), (float) w, (float) h, false);
        g.setGradientFill (wash);
        g.fillAll();

        for (int i = 0; i < 12; ++i)
        {
            g.setColour (juce::Colour ((juce::uint32) random.nextInt()));
            g.fillRect (random.nextInt (w), random.nextInt (h), random.nextInt (w / 3) + 1, random.nextInt (h / 3) + 1);
        }

        return image;
    }

    juce::Colour randomColour (juce::Random& random)
    {
        // Fully opaque, fully transparent and everything between.
        const auto alphaChoice = random.nextInt (4);
        const auto alpha = alphaChoice == 0 ? 255 : alphaChoice == 1 ? 0 : random.nextInt (256);
        return juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                             (juce::uint8) random.nextInt (256), (juce::uint8) alpha);
    }

    juce::Point<float> randomPoint (juce::Random& random, float w, float h)
    {
        return { random.nextFloat() * w * 1.4f - 0.2f * w, random.nextFloat() * h * 1.4f - 0.2f * h };
    }

    /** One scene, drawn twice in a row so that shapes met before come from the quick renderer's kept edge tables. */
    void drawScene (juce::Graphics& g, juce::uint64 seed, float w, float h, const juce::Image& sprite)
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            juce::Random random ((juce::int64) seed);

            for (int i = 0; i < 40; ++i)
            {
                const auto kind = random.nextInt (9);
                const auto centre = randomPoint (random, w, h);
                const auto radius = random.nextFloat() * 0.4f * juce::jmin (w, h) + 0.3f;
                const auto square = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);

                if (kind <= 3)
                {
                    // Radial gradients: short ones, whose tables have few entries, and long ones reaching past the shape.
                    const auto p2 = centre + juce::Point<float> (random.nextFloat() - 0.5f, random.nextFloat() - 0.5f)
                                                 * (random.nextBool() ? 4.0f : 2.5f * radius);
                    juce::ColourGradient gradient (randomColour (random), centre, randomColour (random), p2, true);

                    for (int stop = random.nextInt (3); --stop >= 0;)
                        gradient.addColour (random.nextDouble(), randomColour (random));

                    g.setGradientFill (gradient);
                }
                else if (kind == 4)
                {
                    juce::ColourGradient gradient (randomColour (random), centre, randomColour (random),
                                                   randomPoint (random, w, h), false);
                    g.setGradientFill (gradient);
                }
                else
                {
                    g.setColour (randomColour (random));
                }

                switch (random.nextInt (7))
                {
                    case 0:  g.fillEllipse (square); break;
                    case 1:  g.drawEllipse (square, random.nextFloat() * 6.0f + 0.2f); break;
                    case 2:
                    case 5:
                    case 6:
                    {
                        // Thin arcs like the centre visual's swirl: their flattened outlines hold nearly level
                        // segments, whose edges JUCE's rasteriser can place well beside them.
                        juce::Path arc;
                        const auto from = random.nextFloat() * 6.3f;
                        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, from + random.nextFloat() * 5.0f, true);
                        const auto width = random.nextBool() ? random.nextFloat() * 2.5f + 0.3f : random.nextFloat() * 8.0f + 0.3f;
                        g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                        break;
                    }
                    case 3:  g.fillRoundedRectangle (square.withWidth (square.getWidth() * 1.7f), random.nextFloat() * 9.0f); break;
                    default:
                    {
                        g.setOpacity (random.nextBool() ? 1.0f : random.nextFloat());
                        g.drawImageAt (sprite, (int) centre.x - sprite.getWidth() / 2, (int) centre.y - sprite.getHeight() / 2);
                        break;
                    }
                }
            }
        }
    }

    juce::Image makeSprite()
    {
        juce::Image sprite (juce::Image::ARGB, 37, 29, true);
        juce::Graphics g (sprite);
        g.setColour (juce::Colours::orange);
        g.fillRect (0, 0, 37, 15);                        // opaque rows, copied whole
        g.setColour (juce::Colour (0x80336699));
        g.fillEllipse (3.0f, 5.0f, 30.0f, 22.0f);          // translucent and partly covered pixels
        return sprite;
    }

    ::testing::AssertionResult identical (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData p (a, juce::Image::BitmapData::readOnly), q (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (p.getPixelColour (x, y) != q.getPixelColour (x, y))
                    return ::testing::AssertionFailure() << "first difference at (" << x << ", " << y << "): "
                                                         << p.getPixelColour (x, y).toString() << " against "
                                                         << q.getPixelColour (x, y).toString();

        return ::testing::AssertionSuccess();
    }
}

// Random scenes under every kind of transform the editor meets (none, whole and half-pixel offsets, its design
// scales) and some it does not (a rotation), clipped to one rectangle or to several.
TEST (QuickRenderer, PaintsExactlyWhatJucePaints)
{
    const auto sprite = makeSprite();
    const juce::AffineTransform transforms[] {
        {}, juce::AffineTransform::translation (3.0f, -2.0f), juce::AffineTransform::scale (0.75f),
        juce::AffineTransform::scale (2.0f).translated (0.0f, 0.5f), juce::AffineTransform::scale (1.5f).translated (147.5f, 0.0f),
        juce::AffineTransform::rotation (0.3f, 60.0f, 40.0f),
    };

    for (juce::uint64 seed = 1; seed <= 300; ++seed)
    {
        juce::Random random ((juce::int64) seed * 7919);
        const auto w = 60 + random.nextInt (200), h = 60 + random.nextInt (160);
        const auto& transform = transforms[seed % std::size (transforms)];

        juce::RectangleList<int> clip;

        if (seed % 3 == 0)
            clip.add ({ 0, 0, w, h });
        else
            for (int i = 0; i < 1 + random.nextInt (4); ++i)
                clip.add (juce::Rectangle<int> (random.nextInt (w), random.nextInt (h), random.nextInt (w) + 1, random.nextInt (h) + 1)
                              .getIntersection ({ 0, 0, w, h }));   // as a window's clip, inside the picture

        const auto origin = seed % 4 == 1 ? juce::Point<int> (-5, 7) : juce::Point<int>();
        const auto start = startingPicture (w, h, random);
        auto viaJuce = start.createCopy(), viaQuick = start.createCopy();

        {
            juce::LowLevelGraphicsSoftwareRenderer context (viaJuce, origin, clip);
            juce::Graphics g (context);
            g.addTransform (transform);
            drawScene (g, seed, (float) w, (float) h, sprite);
        }

        {
            auto context = createQuickRenderer (viaQuick, origin, clip);
            juce::Graphics g (*context);
            g.addTransform (transform);
            drawScene (g, seed, (float) w, (float) h, sprite);
        }

        EXPECT_TRUE (identical (viaQuick, viaJuce)) << "seed " << seed;
    }
}

// The centre visual, frame after frame, as the editor paints it at its three sizes: through the design transform,
// clipped to its bounds, over the picture beneath it.
TEST (QuickRenderer, PaintsTheCentreVisualsFramesExactlyAsJuceDoes)
{
    EditorFixture f;
    auto& core = f.visionCore();

    for (const auto size : { juce::Point<int> (885, 540), { 1180, 720 }, { 2360, 1440 } })
    {
        f.editor->setSize (size.x, size.y);
        const auto area = core.getBoundsInParent();
        const auto start = f.snapshot();

        for (int frame = 0; frame < 60; ++frame)
        {
            for (int tick = 0; tick < 37; ++tick)
                core.timerCallback();

            auto viaJuce = start.createCopy(), viaQuick = start.createCopy();

            const auto paintFrame = [&] (juce::LowLevelGraphicsContext& context)
            {
                juce::Graphics g (context);
                g.addTransform (core.getTransform());

                if (g.reduceClipRegion (core.getBounds()))
                {
                    g.setOrigin (core.getPosition());
                    core.paint (g);
                }
            };

            juce::LowLevelGraphicsSoftwareRenderer juceContext (viaJuce);
            paintFrame (juceContext);
            auto quickContext = createQuickRenderer (viaQuick, {}, area);
            paintFrame (*quickContext);

            ASSERT_TRUE (identical (viaQuick, viaJuce)) << size.toString() << ", frame " << frame;
        }
    }
}
