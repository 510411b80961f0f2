#include "EditorTestSupport.h"

#include <atomic>
#include <thread>

namespace
{
    /** A bound control seen as a value the test can read and set like a user would. */
    struct BoundControl
    {
        juce::String id;
        std::function<double()> read;
        std::function<void (double)> write;
    };

    std::vector<BoundControl> boundControls (EditorFixture& f)
    {
        std::vector<BoundControl> controls;

        const auto addSlider = [&] (const juce::String& id, juce::Slider& s)
        {
            controls.push_back ({ id, [&s] { return s.getValue(); },
                                  [&s] (double v) { s.setValue (v, juce::sendNotificationSync); } });
        };

        const auto addToggle = [&] (const juce::String& id, juce::Button& b)
        {
            // Synchronous: Button asserts on asynchronous toggle notifications.
            controls.push_back ({ id, [&b] { return b.getToggleState() ? 1.0 : 0.0; },
                                  [&b] (double v) { b.setToggleState (v >= 0.5, juce::sendNotificationSync); } });
        };

        addSlider ("veylith", f.orb (0).getSlider());
        addSlider ("drift", f.orb (1).getSlider());
        addSlider ("output", f.outputSlider());

        const std::pair<const char*, const char*> knobs[] {
            { "TONE", "tone" }, { "MOTION", "motion" }, { "DEPTH", "depth" }, { "WIDTH", "width" }, { "SPACE", "space" },
            { "AIR", "air" }, { "WARMTH", "warmth" }, { "ATTACK", "attack" }, { "DECAY", "decay" },
            { "SUSTAIN", "sustain" }, { "RELEASE", "release" }, { "SPARKLE", "sparkleAmount" }, { "REVERB", "reverbAmount" }
        };

        for (const auto& [caption, id] : knobs)
            addSlider (id, f.knob (caption).getSlider());

        addToggle ("chorus", f.button ("CHORUS"));
        addToggle ("ensemble", f.button ("ENSEMBLE"));
        addToggle ("dimension", f.button ("DIMENSION"));
        addToggle ("reverb", f.button ("REVERB"));
        addToggle ("quenraMode", f.button ("SOFT"));
        return controls;
    }

    std::vector<double> readAll (const std::vector<BoundControl>& controls)
    {
        std::vector<double> values;

        for (const auto& c : controls)
            values.push_back (c.read());

        return values;
    }
}

// Each of the 21 bindings carries host changes to its control and the control's changes to the host, and no
// other control moves; the six parameters without a control move nothing.
TEST (EditorBindings, EveryBoundControlFollowsAndDrivesItsParameterAlone)
{
    EditorFixture f;
    const auto controls = boundControls (f);
    ASSERT_EQ (controls.size(), 21u);

    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto& control = controls[i];
        SCOPED_TRACE (control.id.toStdString());

        const bool isSwitch = dynamic_cast<juce::AudioParameterBool*> (&f.parameter (control.id)) != nullptr;
        const auto hostValue = isSwitch ? 1.0f - (float) control.read() : 0.123f;

        auto before = readAll (controls);
        f.setParameter (control.id, hostValue);
        auto after = readAll (controls);

        EXPECT_NEAR (after[i], hostValue, 1e-6);
        before[i] = after[i];
        EXPECT_EQ (before, after) << "another control moved";

        const auto userValue = isSwitch ? 1.0 - control.read() : 0.456;
        control.write (userValue);
        EXPECT_NEAR (f.raw (control.id), (float) userValue, 1e-6f);
    }

    const auto before = readAll (controls);

    for (const auto* id : { "infinite", "breathe", "chorusAmount", "ensembleAmount", "dimensionAmount", "glowAmount" })
        f.setParameter (id, f.parameter (id).getValue() < 0.5f ? 0.9f : 0.1f);

    EXPECT_EQ (readAll (controls), before);
}

// A new editor shows what the processor holds, not what an earlier editor showed.
TEST (EditorBindings, ReopenedEditorShowsTheCurrentValues)
{
    EditorFixture f;
    f.orb (0).getSlider().setValue (0.8, juce::sendNotificationSync);
    f.button ("DIMENSION").setToggleState (true, juce::sendNotificationSync);
    EXPECT_GE (f.raw ("dimension"), 0.5f);
    f.editor.reset();

    f.editor.reset (dynamic_cast<VeylithAudioProcessorEditor*> (f.processor.createEditor()));
    f.editor->setVisible (true);
    EXPECT_NEAR (f.orb (0).getSlider().getValue(), 0.8, 1e-6);
    EXPECT_TRUE (f.button ("DIMENSION").getToggleState());
    EXPECT_NEAR (f.outputSlider().getValue(), 0.718, 1e-6);   // the declared default on the parameter's grid
}

// A VST3 host on Linux builds the editor on its own thread, holding JUCE's message lock, while JUCE's message thread
// is another one; the bindings then leave their first update to the message thread. Whatever the controls hold
// before that update must not reach a parameter: every parameter keeps its value, with no change and no gesture,
// and each control ends up showing its parameter.
TEST (EditorBindings, AnEditorBuiltOffTheMessageThreadChangesNoParameter)
{
    TemporaryHome home;
    VeylithAudioProcessor processor;
    auto& state = processor.getParameterState();

    // Away from the controls' own starting values: 0.5 for the knobs, 0 for the orbs, -8 dB for OUTPUT.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr ? 1.0f : 0.83f);

    std::vector<float> before;
    std::vector<std::unique_ptr<GestureCounter>> counters;

    for (auto* parameter : processor.getParameters())
    {
        before.push_back (parameter->getValue());
        counters.push_back (std::make_unique<GestureCounter> (*parameter));
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::atomic<bool> built { false };

    std::thread host ([&]
    {
        const juce::MessageManagerLock lock;
        editor.reset (processor.createEditor());
        built = true;
    });

    // This thread is the message thread: it grants the lock and then delivers what the construction left queued.
    while (! built)
        juce::dispatchNextMessageOnSystemQueue (true);

    host.join();
    runMessagesFor (200);

    for (size_t i = 0; i < before.size(); ++i)
    {
        const auto& parameter = counters[i]->parameter;
        SCOPED_TRACE (parameter.getName (100).toStdString());
        EXPECT_EQ (parameter.getValue(), before[i]);
        EXPECT_EQ (counters[i]->changes, 0);
        EXPECT_EQ (counters[i]->begins + counters[i]->ends, 0);
    }

    auto* veylithEditor = dynamic_cast<VeylithAudioProcessorEditor*> (editor.get());
    ASSERT_NE (veylithEditor, nullptr);

    for (auto* child : veylithEditor->getChildren())
    {
        if (auto* knob = dynamic_cast<SmallMacroKnob*> (child))
        {
            EXPECT_NEAR (knob->getSlider().getValue(), 0.83, 1e-6) << knob->getCaption();
        }
    }

    EXPECT_NEAR (state.getRawParameterValue ("output")->load(), 0.83f, 1e-6f);
}
