// Cost of an open editor, on one core, painted with the context the window paints with: a full repaint of the window
// and the first paint after a resize, at the design size and at the largest size, one frame of the centre visual,
// the repaint its animation causes, and one step of a drag of OUTPUT. Run by hand:
//     ./veylith_editor_benchmark
//     xvfb-run -a -s "-screen 0 2560x1600x24" ./veylith_editor_benchmark --idle 2360 1440
//         (CPU share of an open window with the animation running)
#include "TestSupport.h"
#include "VeylithAudioProcessor.h"
#include "VeylithAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#ifdef _WIN32
 #define WIN32_LEAN_AND_MEAN
 #define NOMINMAX
 #include <windows.h>
#else
 #include <sys/resource.h>
#endif

namespace
{
    /** A context on the whole image as a window paints with it: the one its look-and-feel makes, clipped to `area`. */
    std::unique_ptr<juce::LowLevelGraphicsContext> windowContext (juce::Component& window, juce::Image& image,
                                                                  juce::Rectangle<int> area)
    {
        return window.getLookAndFeel().createGraphicsContext (image, {}, juce::RectangleList<int> (area));
    }

    struct OpenEditor
    {
        OpenEditor() : editor (dynamic_cast<VeylithAudioProcessorEditor*> (processor.createEditor())) {}

        VeylithAudioProcessor processor;
        std::unique_ptr<VeylithAudioProcessorEditor> editor;
    };

    std::unique_ptr<OpenEditor> openEditorInstance;

    OpenEditor& openEditor()    { return *openEditorInstance; }

    VisionCore& findVisionCore (juce::Component& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* core = dynamic_cast<VisionCore*> (child))
                return *core;

        std::abort();
    }

    void fullPaint (benchmark::State& state)
    {
        auto& editor = *openEditor().editor;
        editor.setSize ((int) state.range (0), (int) state.range (1));
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        auto& core = findVisionCore (editor);

        for (auto _ : state)
        {
            core.timerCallback();   // the animation moves, as it does on screen
            editor.repaint();       // and the whole window is due, as after a resize
            auto context = windowContext (editor, image, image.getBounds());
            juce::Graphics g (*context);
            editor.paintEntireComponent (g, false);
        }
    }

    // The first paint at a new size: everything is drawn, nothing kept applies.
    void paintAfterResize (benchmark::State& state)
    {
        auto& editor = *openEditor().editor;
        const auto width = (int) state.range (0), height = (int) state.range (1);
        juce::Image image (juce::Image::ARGB, width, height, true);
        bool shrunk = false;

        for (auto _ : state)
        {
            shrunk = ! shrunk;
            editor.setSize (width - (shrunk ? 1 : 0), height);
            auto context = windowContext (editor, image, editor.getLocalBounds());
            juce::Graphics g (*context);
            editor.paintEntireComponent (g, false);
        }
    }

    void visionCoreFrame (benchmark::State& state)
    {
        auto& editor = *openEditor().editor;
        editor.setSize ((int) state.range (0), (int) state.range (1));
        auto& core = findVisionCore (editor);
        const auto scale = editor.getDesignScale();
        juce::Image image (juce::Image::ARGB, juce::roundToInt (280 * scale), juce::roundToInt (320 * scale), true);

        for (auto _ : state)
        {
            core.timerCallback();
            auto context = windowContext (editor, image, image.getBounds());
            juce::Graphics g (*context);
            g.addTransform (juce::AffineTransform::scale (scale));
            core.paint (g);
        }
    }
}

namespace
{
    /** Collects the areas a component asks to have repainted, as its window would. */
    struct RepaintedAreas : juce::CachedComponentImage
    {
        RepaintedAreas (juce::Component& c, juce::RectangleList<int>& a) : component (c), areas (a) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                                   { areas.add (component.getLocalBounds()); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override    { areas.add (area); return true; }
        void releaseResources() override {}

        juce::Component& component;
        juce::RectangleList<int>& areas;
    };

    // What the 33 ms animation costs in a window: the visual moves and asks for a repaint, and the window repaints
    // what it asked for, which paints the background under it and every child that overlaps it (the orbs' edges).
    void animationFrame (benchmark::State& state)
    {
        auto& editor = *openEditor().editor;
        editor.setSize ((int) state.range (0), (int) state.range (1));
        auto& core = findVisionCore (editor);
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        juce::RectangleList<int> asked;
        editor.setVisible (true);   // as in a window: an invisible component asks for no repaint
        editor.setCachedComponentImage (new RepaintedAreas (editor, asked));

        const auto frame = [&]
        {
            asked.clear();
            core.timerCallback();
            auto context = editor.getLookAndFeel().createGraphicsContext (image, {}, asked);
            juce::Graphics g (*context);
            editor.paintEntireComponent (g, false);
        };

        frame();   // the first paint at a size also builds what the editor keeps: not an animation frame's cost

        for (auto _ : state)
            frame();

        editor.setCachedComponentImage (nullptr);
        editor.setVisible (false);
    }

    // One step of a drag of OUTPUT: the parameter moves, and the window repaints what the editor asks for.
    void outputStep (benchmark::State& state)
    {
        auto& editor = *openEditor().editor;
        editor.setSize ((int) state.range (0), (int) state.range (1));
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        juce::RectangleList<int> asked;
        editor.setVisible (true);   // as in a window: an invisible component asks for no repaint
        editor.setCachedComponentImage (new RepaintedAreas (editor, asked));
        auto* output = openEditor().processor.getParameterState().getParameter ("output");
        int step = 0;

        for (auto _ : state)
        {
            asked.clear();
            output->setValueNotifyingHost (0.3f + 0.001f * (float) (++step % 400));
            auto context = editor.getLookAndFeel().createGraphicsContext (image, {}, asked);
            juce::Graphics g (*context);
            editor.paintEntireComponent (g, false);
        }

        editor.setCachedComponentImage (nullptr);
        editor.setVisible (false);
    }
}

BENCHMARK (animationFrame)->Args ({ 1180, 720 })->Args ({ 2360, 1440 })->Unit (benchmark::kMillisecond);
BENCHMARK (fullPaint)->Args ({ 1180, 720 })->Args ({ 2360, 1440 })->Unit (benchmark::kMillisecond);
BENCHMARK (paintAfterResize)->Args ({ 1180, 720 })->Args ({ 2360, 1440 })->Unit (benchmark::kMillisecond);
BENCHMARK (visionCoreFrame)->Args ({ 1180, 720 })->Args ({ 2360, 1440 })->Unit (benchmark::kMillisecond);
BENCHMARK (outputStep)->Args ({ 1180, 720 })->Args ({ 2360, 1440 })->Unit (benchmark::kMillisecond);

namespace
{
    double processCpuSeconds()
    {
       #ifdef _WIN32
        FILETIME created, ended, kernel, user;
        GetProcessTimes (GetCurrentProcess(), &created, &ended, &kernel, &user);
        const auto seconds = [] (FILETIME t)   // in units of 100 ns
        {
            return (double) (((ULONGLONG) t.dwHighDateTime << 32) | t.dwLowDateTime) * 1e-7;
        };

        return seconds (user) + seconds (kernel);
       #else
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_utime.tv_sec + (double) usage.ru_utime.tv_usec * 1e-6
             + (double) usage.ru_stime.tv_sec + (double) usage.ru_stime.tv_usec * 1e-6;
       #endif
    }

    /** The editor in a real window with its animation running and nothing else happening, as a host shows
        it: the share of one core the process uses (the X server's own work not included). */
    void measureIdleCpu (int width, int height, int seconds)
    {
        auto& editor = *openEditor().editor;
        editor.setSize (width, height);
        editor.addToDesktop (0);
        editor.setVisible (true);

        struct Stop : juce::Timer
        {
            void timerCallback() override    { juce::MessageManager::getInstance()->stopDispatchLoop(); }
        } stop;

        const auto cpuBefore = processCpuSeconds();
        const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
        stop.startTimer (seconds * 1000);
        juce::MessageManager::getInstance()->runDispatchLoop();
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) / 1000.0;

        std::printf ("idle editor %dx%d: %.1f %% of one core over %.1f s\n", width, height,
                     100.0 * (processCpuSeconds() - cpuBefore) / wall, wall);
        editor.removeFromDesktop();
    }
}

int main (int argc, char** argv)
{
    TemporaryHome::pointHomeAtFreshFolder();

    // As in the editor tests: JUCE's X error handlers, which a display without a window manager needs.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    juce::ScopedJuceInitialiser_GUI juce;
    openEditorInstance = std::make_unique<OpenEditor>();

    // --idle [width height]: the open window's idle CPU (needs a display, e.g. xvfb-run) instead of the
    // paint costs. One size per run: the message loop cannot be restarted once stopped.
    if (argc > 1 && juce::String (argv[1]) == "--idle")
    {
        const auto width = argc > 3 ? juce::String (argv[2]).getIntValue() : 1180;
        const auto height = argc > 3 ? juce::String (argv[3]).getIntValue() : 720;
        measureIdleCpu (width, height, 10);
        openEditorInstance.reset();
        return 0;
    }

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    openEditorInstance.reset();
    return 0;
}

namespace
{
    // Where a full paint goes: the editor's own background, then each child on its own.
    void paintBreakdown (benchmark::State& state)
    {
        auto& editor = *openEditor().editor;
        editor.setSize ((int) state.range (0), (int) state.range (1));
        const auto childIndex = (int) state.range (2);
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

        for (auto _ : state)
        {
            juce::Graphics g (image);

            if (childIndex < 0)
            {
                editor.paint (g);
            }
            else
            {
                auto* child = editor.getChildComponent (childIndex);
                g.addTransform (child->getTransform());
                g.setOrigin (child->getPosition());
                child->paintEntireComponent (g, false);
            }
        }

        state.SetLabel (childIndex < 0 ? "background" : typeid (*editor.getChildComponent (childIndex)).name());
    }
}

BENCHMARK (paintBreakdown)->ArgsProduct ({ { 2360 }, { 1440 }, { -1, 0, 1, 2, 3, 16, 17, 18, 19, 25, 26, 27, 28, 30 } })->Unit (benchmark::kMillisecond);
