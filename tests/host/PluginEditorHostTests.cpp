#include "DisplayProbe.h"
#include "HostPlatform.h"
#include "PluginHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace
{
    //==============================================================================
    // The host's message loop: the plug-in's timers, repaints and window events all arrive through it.

    /** Runs the message loop for `ms`, asleep between events. */
    void runMessageLoopFor (int ms)
    {
        bool finished = false;
        juce::Timer::callAfterDelay (ms, [&finished] { finished = true; });

        while (! finished)
            juce::dispatchNextMessageOnSystemQueue (false);
    }

    //==============================================================================
    // What the editor's layout puts where, in its 1180 x 720 design space.

    constexpr int designWidth = 1180, designHeight = 720;

    struct ControlPlace { const char* name; juce::Rectangle<int> area; juce::uint32 colour; double minimumShare; };

    // The ring knobs: their boxes and accent colours. The orbs: the lower left of each box, where the first lit
    // marks of the value ring lie, in the colour that ring starts with.
    const ControlPlace controlLayout[] {
        { "VEYLITH", {  18, 250, 225, 160 }, 0xffffb04a, 0.002 }, { "DRIFT",   { 712, 250, 225, 160 }, 0xffff9b5c, 0.002 },
        { "TONE",    { 256, 430,  80, 100 }, 0xff9664ff, 0.04 },  { "MOTION",  { 354, 420,  80, 100 }, 0xff468cff, 0.04 },
        { "DEPTH",   { 452, 410,  80, 100 }, 0xff28d2ff, 0.04 },  { "WIDTH",   { 550, 402,  80, 100 }, 0xff1ee6dc, 0.04 },
        { "SPACE",   { 648, 410,  80, 100 }, 0xffffaa46, 0.04 },  { "AIR",     { 746, 420,  80, 100 }, 0xffff7d5f, 0.04 },
        { "WARMTH",  { 844, 430,  80, 100 }, 0xffff50af, 0.04 },  { "ATTACK",  { 329, 514,  72,  82 }, 0xff737cff, 0.04 },
        { "DECAY",   { 419, 508,  72,  82 }, 0xffac70ff, 0.04 },  { "SUSTAIN", { 509, 504,  72,  82 }, 0xff46d6ff, 0.04 },
        { "RELEASE", { 599, 508,  72,  82 }, 0xffff6cbe, 0.04 },  { "SPARKLE", { 689, 514,  72,  82 }, 0xffffd460, 0.04 },
        { "REVERB",  { 779, 518,  72,  82 }, 0xffff6cbe, 0.04 },
    };

    const juce::Rectangle<int> centreVisual { 450, 30, 280, 320 };   // animated, so left out of comparisons
    const juce::Rectangle<int> stillArea { 18, 460, 230, 60 };        // plain background between orb and buttons
    const juce::Point<int> nextPresetButtonCentre { 240, 668 };       // ">" in the preset bar

    /** Design units to the pixels of a picture of the whole window: one scale, the design space centred. */
    juce::Rectangle<int> inPicture (juce::Rectangle<int> designArea, const juce::Image& picture)
    {
        const auto scale = juce::jmin ((float) picture.getWidth() / (float) designWidth,
                                       (float) picture.getHeight() / (float) designHeight);
        const auto transform = juce::AffineTransform::scale (scale)
                                   .translated (((float) picture.getWidth() - (float) designWidth * scale) / 2.0f,
                                                ((float) picture.getHeight() - (float) designHeight * scale) / 2.0f);
        return designArea.toFloat().transformedBy (transform).toNearestInt().getIntersection (picture.getBounds());
    }

    //==============================================================================
    // Probes on pictures of the window: thresholds on shares of pixels, never exact colours or text pixels.

    int channelDifference (juce::Colour a, juce::Colour b)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) + std::abs ((int) a.getGreen() - (int) b.getGreen())
             + std::abs ((int) a.getBlue() - (int) b.getBlue());
    }

    /** The share of (every other) pixel that is black or nearly: what an unpainted plug-in window or the host's
        own black fill shows. */
    double nearBlackShare (const juce::Image& picture)
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
        int nearBlack = 0, samples = 0;

        for (int y = 0; y < picture.getHeight(); y += 2)
            for (int x = 0; x < picture.getWidth(); x += 2)
            {
                ++samples;
                nearBlack += channelDifference (pixels.getPixelColour (x, y), juce::Colours::black) < 15 ? 1 : 0;
            }

        return samples > 0 ? (double) nearBlack / (double) samples : 1.0;
    }

    /** How many colours (at 5 bits a channel) the picture shows: a flat or blank picture shows a handful. */
    int distinctColours (const juce::Image& picture)
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
        std::vector<bool> seen (1 << 15, false);
        int count = 0;

        for (int y = 0; y < picture.getHeight(); y += 2)
            for (int x = 0; x < picture.getWidth(); x += 2)
            {
                const auto c = pixels.getPixelColour (x, y);
                const auto key = (size_t) (((c.getRed() >> 3) << 10) | ((c.getGreen() >> 3) << 5) | (c.getBlue() >> 3));
                count += seen[key] ? 0 : 1;
                seen[key] = true;
            }

        return count;
    }

    float hueDistance (float a, float b)
    {
        const auto d = std::abs (a - b);
        return juce::jmin (d, 1.0f - d);
    }

    /** The share of pixels in `designArea` that are clearly of `accent`'s hue. */
    double shareNearHue (const juce::Image& picture, juce::Rectangle<int> designArea, juce::Colour accent)
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
        const auto area = inPicture (designArea, picture);
        int near = 0, samples = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = pixels.getPixelColour (x, y);
                ++samples;
                near += c.getSaturation() > 0.35f && c.getBrightness() > 0.35f
                          && hueDistance (c.getHue(), accent.getHue()) < 0.05f ? 1 : 0;
            }

        return samples > 0 ? (double) near / (double) samples : 0.0;
    }

    bool controlsInPlace (const juce::Image& picture)
    {
        for (const auto& control : controlLayout)
            if (shareNearHue (picture, control.area, juce::Colour (control.colour)) <= control.minimumShare)
                return false;

        return true;
    }

    /** The share of pixels in `designArea` that differ clearly between two pictures of the same size. */
    double changedShare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> designArea)
    {
        const juce::Image::BitmapData p (a, juce::Image::BitmapData::readOnly), q (b, juce::Image::BitmapData::readOnly);
        const auto area = inPicture (designArea, a);
        int changed = 0, samples = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                ++samples;
                changed += channelDifference (p.getPixelColour (x, y), q.getPixelColour (x, y)) > 12 ? 1 : 0;
            }

        return samples > 0 ? (double) changed / (double) samples : 0.0;
    }

    /** Mean channel difference (0-255) between `picture` brought to 1180 x 720 and `reference`, outside the
        animated centre visual. The same picture shifted by 8 pixels scores about 8. */
    double meanDifferenceInDesignSpace (const juce::Image& picture, const juce::Image& reference)
    {
        const auto scaled = picture.rescaled (designWidth, designHeight, juce::Graphics::highResamplingQuality);
        const juce::Image::BitmapData a (scaled, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (reference, juce::Image::BitmapData::readOnly);
        double total = 0.0;
        int samples = 0;

        for (int y = 0; y < designHeight; ++y)
            for (int x = 0; x < designWidth; ++x)
                if (! centreVisual.contains (x, y))
                {
                    total += channelDifference (a.getPixelColour (x, y), b.getPixelColour (x, y));
                    samples += 3;
                }

        return total / samples;
    }

    void saveScreenshot (const juce::Image& picture, const juce::String& name)
    {
        const juce::File folder (VEYLITH_SCREENSHOT_DIR);
        folder.createDirectory();
        auto file = folder.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    //==============================================================================
    /** The plug-in view's window as a DAW keeps it: a top-level window whose content is the hosted editor and
        which follows the size the plug-in settles on. */
    class HostWindow : public juce::DocumentWindow
    {
    public:
        explicit HostWindow (juce::AudioProcessorEditor& editor)
            : DocumentWindow ("Veylith", juce::Colours::black, 0, false)
        {
            setUsingNativeTitleBar (true);
            setResizable (true, false);
            setContentNonOwned (&editor, true);
            setTopLeftPosition (0, 0);
            addToDesktop();
            setVisible (true);
        }

        void closeButtonPressed() override {}

        juce::uint64 nativeWindow() const
        {
            auto* peer = getPeer();
            return peer != nullptr ? (juce::uint64) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
        }
    };

    /** A loaded plug-in with its editor open in a host window; torn down window first, then editor, then plug-in. */
    struct OpenEditor
    {
        OpenEditor()
        {
            plugin = PluginHost::load();

            if (plugin == nullptr)
                return;

            // The pictures look for each knob's accent colour on its ring: a ring three quarters full shows it,
            // whatever the factory preset leaves the knob at.
            for (const auto* id : { "tone", "motion", "depth", "width", "space", "air", "warmth", "attack", "decay",
                                    "sustain", "release", "sparkleAmount", "reverbAmount" })
                if (auto* parameter = PluginHost::findParameterById (*plugin, id))
                    parameter->setValueNotifyingHost (0.75f);

            PluginHost::render (*plugin, 1);

            editor.reset (plugin->createEditorIfNeeded());

            if (editor != nullptr)
                window = std::make_unique<HostWindow> (*editor);
        }

        bool isOpen() const   { return window != nullptr && window->nativeWindow() != 0 && x.isOpen(); }

        /** The plug-in's own window inside the host's, as the display has it. */
        juce::Rectangle<int> pluginWindowBounds()
        {
            x.sync();
            return x.innermostWindowBounds (window->nativeWindow());
        }

        bool waitForPluginWindowBounds (juce::Rectangle<int> expected)
        {
            return PluginHost::runMessagesUntil ([&] { return pluginWindowBounds() == expected; });
        }

        juce::Image grab()   { return x.grab (window->nativeWindow()); }

        /** Unmaps or maps the host's window as a DAW closing and reopening the plug-in's window does, leaving the
            plug-in's own window mapped inside it. */
        void hideHostWindow (bool hidden)   { x.setMapped (window->nativeWindow(), ! hidden); }

        /** Waits until the plug-in has painted the whole window and its controls show in their places at the
            window's present size (so no stale picture of another size passes); returns the last picture. */
        juce::Image waitForPicture()
        {
            juce::Image picture;
            PluginHost::runMessagesUntil ([&]
            {
                picture = grab();
                return picture.isValid() && picture.getBounds() == window->getLocalBounds()
                         && nearBlackShare (picture) < 0.02 && controlsInPlace (picture);
            });
            return picture;
        }

        TemporaryHome home;
        DisplayProbe x;
        std::unique_ptr<juce::AudioPluginInstance> plugin;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<HostWindow> window;
    };

    bool haveDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }
}

//==============================================================================
// Opening the editor as a DAW does, and what the host hears while it is open.

namespace
{
    /** Counts every value change and gesture the plug-in reports to the host, from whichever thread it reports them. */
    struct HostParameterWatch : juce::AudioProcessorParameter::Listener
    {
        explicit HostParameterWatch (juce::AudioPluginInstance& p) : plugin (p)
        {
            for (auto* parameter : plugin.getParameters())
                parameter->addListener (this);
        }

        ~HostParameterWatch() override
        {
            for (auto* parameter : plugin.getParameters())
                parameter->removeListener (this);
        }

        void parameterValueChanged (int index, float) override
        {
            ++changes;
            const std::lock_guard<std::mutex> lock (mutex);
            touched.insert (plugin.getParameters()[index]->getName (100));
        }

        void parameterGestureChanged (int index, bool) override
        {
            ++gestures;
            const std::lock_guard<std::mutex> lock (mutex);
            touched.insert (plugin.getParameters()[index]->getName (100));
        }

        juce::String touchedNames()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            juce::StringArray names;
            for (const auto& name : touched)
                names.add (name);
            return names.joinIntoString (", ");
        }

        juce::AudioPluginInstance& plugin;
        std::atomic<int> changes { 0 }, gestures { 0 };
        std::mutex mutex;
        std::set<juce::String> touched;
    };

    // A project's sound with every parameter the editor binds away from its default and away from the value its
    // control starts with before the binding's first update (0.5 for the knobs, 0 for the orbs, -8 dB for OUTPUT).
    const std::pair<const char*, float> projectSound[] {
        { "veylith", 0.81f }, { "drift", 0.64f }, { "tone", 0.9f }, { "motion", 0.23f }, { "depth", 0.71f },
        { "width", 0.37f }, { "space", 0.15f }, { "air", 0.83f }, { "warmth", 0.1f }, { "attack", 0.29f },
        { "decay", 0.77f }, { "sustain", 0.42f }, { "release", 0.12f }, { "output", 0.3f }, { "sparkleAmount", 0.67f },
        { "reverbAmount", 0.88f }, { "chorus", 0.0f }, { "ensemble", 1.0f }, { "dimension", 1.0f }, { "reverb", 0.0f },
        { "quenraMode", 1.0f },
    };

    /** The host's project data of a plug-in that played one block with the project's sound set through the host. */
    juce::MemoryBlock saveProjectWithSound()
    {
        juce::MemoryBlock hostData;
        auto plugin = PluginHost::load();

        if (plugin == nullptr)
            return hostData;

        for (const auto& [id, value] : projectSound)
            if (auto* parameter = PluginHost::findParameterById (*plugin, id))
                parameter->setValueNotifyingHost (value);

        PluginHost::render (*plugin, 1);
        plugin->getStateInformation (hostData);
        return hostData;
    }
}

//==============================================================================
// As a DAW opens a plug-in view: the editor arrives at its design size, and the sizes a person drags the host's
// window to reach the plug-in through the VST3 size negotiation, which clamps them to its limits at its aspect.
// Each size is photographed from the screen, with the plug-in's embedded window in the picture.
TEST (PluginEditorHost, OpensAtItsDesignSizeAndTakesTheHostsSizesWithinItsLimits)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    OpenEditor e;
    ASSERT_TRUE (e.isOpen());

    const juce::Rectangle<int> design (designWidth, designHeight);
    EXPECT_EQ (e.editor->getLocalBounds(), design);
    EXPECT_EQ (e.window->getLocalBounds(), design);
    EXPECT_TRUE (e.waitForPluginWindowBounds (design)) << e.pluginWindowBounds().toString();

    struct Case { int requestW, requestH, expectedW, expectedH; };
    const Case cases[] { { 885, 540, 885, 540 }, { 2360, 1440, 2360, 1440 }, { 3000, 3000, 2360, 1440 },
                         { 1180, 720, 1180, 720 } };
    std::map<int, juce::Image> pictures;   // by width

    for (const auto& c : cases)
    {
        const auto request = juce::String (c.requestW) + "x" + juce::String (c.requestH);
        const juce::Rectangle<int> expected (c.expectedW, c.expectedH);
        SCOPED_TRACE (request);

        e.window->setSize (c.requestW, c.requestH);

        EXPECT_EQ (e.editor->getLocalBounds(), expected);
        EXPECT_EQ (e.window->getLocalBounds(), expected);
        EXPECT_TRUE (e.waitForPluginWindowBounds (expected)) << e.pluginWindowBounds().toString();

        const auto picture = e.waitForPicture();
        ASSERT_TRUE (picture.isValid());
        saveScreenshot (picture, "editor-" + request);

        EXPECT_EQ (picture.getBounds(), expected);
        EXPECT_LT (nearBlackShare (picture), 0.02);
        EXPECT_GT (distinctColours (picture), 500);

        for (const auto& control : controlLayout)
            EXPECT_GT (shareNearHue (picture, control.area, juce::Colour (control.colour)), control.minimumShare) << control.name;

        pictures[c.expectedW] = picture;
    }

    // Every size shows the same picture, scaled.
    for (const auto width : { 885, 2360 })
        EXPECT_LT (meanDifferenceInDesignSpace (pictures[width], pictures[designWidth]), 4.0) << width;
}

// What the editor draws reaches the screen by itself, with nothing else making its window repaint: the centre visual
// animates, so two pictures of the open editor taken 1.5 s apart differ there. (JUCE on Windows hands its repaints
// to the system at each vertical blank, which Wine has no way to wait for: patches/juce_win32_Windowing.diff.)
TEST (PluginEditorHost, TheOpenEditorShowsItsAnimationWithoutHelp)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    OpenEditor e;
    ASSERT_TRUE (e.isOpen());
    const auto first = e.waitForPicture();
    ASSERT_TRUE (first.isValid());

    runMessageLoopFor (1500);
    const auto later = e.grab();
    saveScreenshot (first, "animation-first");
    saveScreenshot (later, "animation-1.5s-later");

    ASSERT_EQ (later.getBounds(), first.getBounds());
    EXPECT_GT (changedShare (first, later, centreVisual), 0.01);
}

// What an open editor costs a host that sits idle (no notes, centre visual animating): the CPU of this process
// (host and plug-in) over a few seconds of its message loop, and the display server's for the frames it shows
// (where it can be seen: an Xvfb on this machine, which a Windows program under Wine does not see). These
// figures are reported, not judged: the test checks only that the animation runs.
namespace
{
    /** The seconds each idle figure is measured over: 2.5 unless VEYLITH_IDLE_SECONDS asks for more (steadier). */
    int idleMilliseconds()
    {
        const auto requested = juce::SystemStats::getEnvironmentVariable ("VEYLITH_IDLE_SECONDS", {}).getDoubleValue();
        return requested > 0.0 ? juce::roundToInt (requested * 1000.0) : 2500;
    }

    struct IdleCost
    {
        double seconds = 0.0, hostPercent = 0.0;
        std::optional<double> serverPercent;
    };

    /** Runs the host's message loop for `ms` and returns the CPU this process and the display server (where it
        can be seen) used meanwhile, in percent of one core. */
    IdleCost measureIdle (int ms)
    {
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        const auto cpuStart = HostPlatform::processCpuSeconds();
        const auto serverStart = HostPlatform::displayServerCpuSeconds();

        runMessageLoopFor (ms);

        IdleCost cost;
        cost.seconds = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
        cost.hostPercent = 100.0 * (HostPlatform::processCpuSeconds() - cpuStart) / cost.seconds;

        if (const auto serverEnd = HostPlatform::displayServerCpuSeconds(); serverStart && serverEnd)
            cost.serverPercent = 100.0 * (*serverEnd - *serverStart) / cost.seconds;

        return cost;
    }

    void reportIdle (const juce::String& what, const IdleCost& cost)
    {
        std::cout << what << ", " << juce::String (cost.seconds, 1) << " s: host process "
                  << juce::String (cost.hostPercent, 1) << " % of one core"
                  << (cost.serverPercent ? ", display server " + juce::String (*cost.serverPercent, 1) + " %" : juce::String())
                  << std::endl;
    }
}

TEST (PluginEditorHost, IdleOpenEditorKeepsAnimatingAndReportsItsCpuCost)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    const auto measuredMilliseconds = idleMilliseconds();

    // What the host costs with the plug-in loaded and its editor closed: the part of the figures below that is
    // not the editor's.
    {
        TemporaryHome home;
        auto plugin = PluginHost::load();
        ASSERT_NE (plugin, nullptr);
        runMessageLoopFor (300);
        const auto closed = measureIdle (measuredMilliseconds);
        reportIdle ("Idle host, editor closed", closed);
        ::testing::Test::RecordProperty ("idleCpuPercentEditorClosed", juce::String (closed.hostPercent, 1).toStdString());
    }

    OpenEditor e;
    ASSERT_TRUE (e.isOpen());

    for (const auto& size : { juce::Rectangle<int> (1180, 720), juce::Rectangle<int> (2360, 1440) })
    {
        const auto label = juce::String (size.getWidth()) + "x" + juce::String (size.getHeight());
        SCOPED_TRACE (label);

        e.window->setSize (size.getWidth(), size.getHeight());
        ASSERT_TRUE (e.waitForPluginWindowBounds (size));
        const auto first = e.waitForPicture();
        ASSERT_TRUE (first.isValid());

        // The centre visual moves on its own timer; the rest of the window stands still.
        juce::Image later;
        EXPECT_TRUE (PluginHost::runMessagesUntil ([&]
        {
            later = e.grab();
            return later.getBounds() == first.getBounds() && changedShare (first, later, centreVisual) > 0.01;
        }, 2000.0));
        ASSERT_EQ (later.getBounds(), first.getBounds());
        EXPECT_LT (changedShare (first, later, stillArea), 0.001);

        runMessageLoopFor (300);   // lets the resize's own repaints pass

        const auto open = measureIdle (measuredMilliseconds);
        reportIdle ("Idle open editor at " + label, open);
        ::testing::Test::RecordProperty (("idleCpuPercent" + label).toStdString(), juce::String (open.hostPercent, 1).toStdString());
    }

    // Closed as Ardour closes it: the host hides its window and keeps the plug-in's inside it.
    e.hideHostWindow (true);
    runMessageLoopFor (300);
    const auto hidden = measureIdle (measuredMilliseconds);
    reportIdle ("Idle editor in a hidden host window", hidden);
    ::testing::Test::RecordProperty ("idleCpuPercentEditorHidden", juce::String (hidden.hostPercent, 1).toStdString());
}

// Ardour hides the plug-in's window when the user closes it and shows it again on the next opening, the plug-in's
// own X window staying mapped inside the hidden one all the while. Hidden, the editor paints nothing; shown again,
// it paints, and its preset bar shows the preset the host restored meanwhile.
TEST (PluginEditorHost, AnEditorInsideAHiddenHostWindowRestsAndCatchesUpWhenShownAgain)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    const juce::Rectangle<int> presetBar { 268, 655, 320, 30 };
    const auto otherPreset = StateBlockFraming::frame (StateBlockFraming::xmlHeader() + "<Parameters factoryPresetIndex=\"40\"/>");

    // The preset bar as an editor opened on that preset shows it.
    juce::Image expected;

    {
        OpenEditor reference;
        ASSERT_TRUE (reference.isOpen());
        const auto first = reference.waitForPicture();
        PluginHost::restoreComponentState (*reference.plugin, otherPreset);
        ASSERT_TRUE (PluginHost::runMessagesUntil ([&] { return changedShare (first, reference.grab(), presetBar) > 0.02; }));
        runMessageLoopFor (300);
        expected = reference.grab();
    }

    OpenEditor e;
    ASSERT_TRUE (e.isOpen());
    const auto shownBefore = e.waitForPicture();
    ASSERT_GT (changedShare (shownBefore, expected, presetBar), 0.02);

    PaintCounter paints (e.x.innermostWindow (e.window->nativeWindow()));

   #if JUCE_WINDOWS
    if (! paints.isRecording())
        GTEST_SKIP() << "Windows lets no program watch another window's drawing";
   #endif

    ASSERT_TRUE (paints.isRecording());
    EXPECT_TRUE (PluginHost::runMessagesUntil ([&] { return paints.count() >= 5; }, 2000.0)) << "the counter sees the animation";

    e.hideHostWindow (true);
    runMessageLoopFor (300);   // the editor looks at its window every 100 ms
    const auto paintsWhenHidden = paints.count();
    runMessageLoopFor (500);
    EXPECT_EQ (paints.count(), paintsWhenHidden);

    PluginHost::restoreComponentState (*e.plugin, otherPreset);
    runMessageLoopFor (300);

    e.hideHostWindow (false);
    const auto paintsBeforeShowing = paints.count();
    EXPECT_TRUE (PluginHost::runMessagesUntil ([&] { return paints.count() >= paintsBeforeShowing + 10; }, 2000.0));
    EXPECT_TRUE (PluginHost::runMessagesUntil ([&] { return changedShare (e.grab(), expected, presetBar) < 0.005; }, 1000.0));
}

// A person's click on ">" in the plug-in's own window (through the system's input, not the editor's API) steps to the
// next factory preset, and the host sees it: its saved state names that preset, and the parameter values the
// host holds are the ones stored with it.
TEST (PluginEditorHost, ClickingNextInThePresetBarLoadsTheNextFactoryPresetForTheHost)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    OpenEditor e;
    ASSERT_TRUE (e.isOpen());
    ASSERT_TRUE (e.waitForPicture().isValid());

    const auto stateText = [&] { return PluginHost::ownXmlOf (PluginHost::stateOf (*e.plugin)); };
    ASSERT_TRUE (stateText().contains ("name=\"First Light Pad\""));

    std::vector<float> before;
    for (auto* p : e.plugin->getParameters())
        before.push_back (p->getValue());

    ASSERT_TRUE (e.x.click (e.window->nativeWindow(), nextPresetButtonCentre));
    ASSERT_TRUE (PluginHost::runMessagesUntil ([&] { return stateText().contains ("name=\"Warm Horizon\""); }, 2000.0)) << stateText();

    const auto state = juce::parseXML (stateText());
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getIntAttribute ("factoryPresetIndex", -1), 1);

    int stored = 0, changed = 0;

    for (auto* param : state->getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");
        auto* hosted = PluginHost::findParameterById (*e.plugin, id);
        ASSERT_NE (hosted, nullptr) << id;

        EXPECT_NEAR (hosted->getValue(), (float) param->getDoubleAttribute ("value"), 1.0e-5f) << id;
        changed += std::abs (hosted->getValue() - before[(size_t) hosted->getParameterIndex()]) > 1.0e-4f ? 1 : 0;
        ++stored;
    }

    EXPECT_EQ (stored, 27);
    EXPECT_GT (changed, 10);
}

// A project reopened in a DAW: its sound restored, then the editor opened, resized, closed and opened again, each
// time built as the VST3 wrapper builds it (in createView, on the host's thread, which on Linux is not yet the
// plug-in's message thread: it still runs one of its own). Nothing of that may reach the sound: the host hears of no parameter change or gesture,
// every parameter keeps its restored value, and the state the host saves afterwards is the one it saved before.
TEST (PluginEditorHost, OpeningTheEditorLeavesTheRestoredSoundAsItWas)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";

    TemporaryHome home;
    const auto project = saveProjectWithSound();
    ASSERT_GT (project.getSize(), 0u);

    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);
    plugin->setStateInformation (project.getData(), (int) project.getSize());
    runMessageLoopFor (200);

    for (const auto& [id, value] : projectSound)
        ASSERT_NEAR (PluginHost::findParameterById (*plugin, id)->getValue(), value, 1.0e-6f) << id;

    const auto savedBeforeOpening = PluginHost::stateOf (*plugin);
    HostParameterWatch watch (*plugin);

    // Where the plug-in shares the host's message loop from the start (Windows), there is no hand-over of threads
    // to check, but the rest holds as it stands.
    const auto ownMessageThread = HostPlatform::pluginRunsItsOwnMessageThread();

    for (int opening = 1; opening <= 2; ++opening)
    {
        SCOPED_TRACE ("opening " + juce::String (opening));

        if (ownMessageThread)
            ASSERT_TRUE (*HostPlatform::pluginRunsItsOwnMessageThread());

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        {
            HostWindow window (*editor);
            runMessageLoopFor (300);

            if (ownMessageThread)
                EXPECT_FALSE (*HostPlatform::pluginRunsItsOwnMessageThread());   // attached: it now runs on our loop

            for (const auto& size : { juce::Point<int> (2360, 1440), { 885, 540 }, { 1180, 720 } })
            {
                window.setSize (size.x, size.y);
                runMessageLoopFor (150);
            }
        }

        editor.reset();
        runMessageLoopFor (100);
    }

    EXPECT_EQ (watch.changes.load(), 0) << watch.touchedNames();
    EXPECT_EQ (watch.gestures.load(), 0) << watch.touchedNames();

    for (const auto& [id, value] : projectSound)
        EXPECT_NEAR (PluginHost::findParameterById (*plugin, id)->getValue(), value, 1.0e-6f) << id;

    EXPECT_TRUE (PluginHost::stateOf (*plugin) == savedBeforeOpening)
        << PluginHost::ownXmlOf (PluginHost::stateOf (*plugin));
}
