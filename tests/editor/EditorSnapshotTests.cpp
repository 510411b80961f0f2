#include "EditorTestSupport.h"

namespace
{
    /** Where the pictures go: $VEYLITH_SNAPSHOT_DIR, else a folder beside the test's working directory. */
    juce::File snapshotFolder()
    {
        const auto configured = juce::SystemStats::getEnvironmentVariable ("VEYLITH_SNAPSHOT_DIR", {});
        auto folder = configured.isNotEmpty() ? juce::File (configured)
                                              : juce::File::getCurrentWorkingDirectory().getChildFile ("editor-snapshots");
        folder.createDirectory();
        return folder;
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (image, stream);
    }
}

// Renders the whole editor at its three reference sizes and writes PNGs for a person to look at; checks that
// each picture is a real picture (it decodes again and is far from uniform).
TEST (EditorSnapshot, RendersTheWindowToPngAtEverySize)
{
    EditorFixture f;

    for (const auto size : { juce::Point<int> (1180, 720), { 885, 540 }, { 2360, 1440 }, { 1475, 720 } })
    {
        f.editor->setSize (size.x, size.y);
        const auto image = f.snapshot();
        const auto file = snapshotFolder().getChildFile ("editor-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png");

        ASSERT_TRUE (writePng (image, file));

        const auto decoded = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (decoded.isValid());
        EXPECT_EQ (decoded.getBounds(), juce::Rectangle<int> (0, 0, size.x, size.y));

        // Bright marks, dark background: the spread of brightness shows the picture is not blank.
        float darkest = 1.0f, brightest = 0.0f;

        for (int y = 0; y < size.y; y += 7)
            for (int x = 0; x < size.x; x += 7)
            {
                const auto b = decoded.getPixelAt (x, y).getPerceivedBrightness();
                darkest = juce::jmin (darkest, b);
                brightest = juce::jmax (brightest, b);
            }

        EXPECT_LT (darkest, 0.1f);
        EXPECT_GT (brightest, 0.7f);
    }

    f.editor->setSize (1180, 720);
    f.editor->showAboutOverlay();
    EXPECT_TRUE (writePng (f.snapshot(), snapshotFolder().getChildFile ("editor-about.png")));
}
