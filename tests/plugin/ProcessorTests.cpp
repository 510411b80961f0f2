/*
 * Tests how VeylithAudioProcessor presents itself to a host and how prepareToPlay,
 * releaseResources and processBlock cope with odd, repeated or missing calls. Also tests how its
 * parameters are laid out, written and read. Most tests build a ProcessorFixture, whose block
 * helper renders one block, optionally with MIDI events, and returns the output; its engine,
 * voices and core helpers expose the sound engine's state. The parameter layout is checked row by
 * row against ParameterTable. Parameter writes are observed through a listener that logs the host
 * callbacks in order.
 */
#include "ProcessorFixture.h"
#include "ParameterTable.h"

#include <gtest/gtest.h>

TEST (Processor, AnswersTheHostLikeAnInstrument)
{
    ProcessorFixture f;
    auto& p = f.processor;

    EXPECT_EQ (p.getName(), "Veylith");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    // There is a single unnamed program, and the program calls tested further down leave
    // parameters and the current preset alone.
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "");
    EXPECT_TRUE (p.hasEditor());
    // An instrument with no input bus and exactly one output bus, named Output.
    EXPECT_EQ (p.getBusCount (true), 0);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
}

TEST (Processor, AcceptsMonoAndStereoOutputsOnly)
{
    ProcessorFixture f;

    for (auto [set, accepted] : { std::pair { juce::AudioChannelSet::mono(), true },
                                  std::pair { juce::AudioChannelSet::stereo(), true },
                                  std::pair { juce::AudioChannelSet::create5point1(), false },
                                  std::pair { juce::AudioChannelSet::disabled(), false } })
    {
        // The layout first carries only the output bus. The same check is then repeated with a
        // stereo input added.
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        EXPECT_EQ (f.processor.isBusesLayoutSupported (layout), accepted) << set.getDescription();

        layout.inputBuses.add (juce::AudioChannelSet::stereo());   // the input side never decides
        EXPECT_EQ (f.processor.isBusesLayoutSupported (layout), accepted) << set.getDescription();
    }
}

TEST (Processor, PrepareFallsBackToSafeRatesAndSizes)
{
    ProcessorFixture f;

    // Zero, negative, infinite and NaN rates all fall back to 44100, while a valid rate such as
    // 96000 is kept as given.
    for (auto [rate, expected] : { std::pair { 0.0, 44100.0 }, { -1.0, 44100.0 }, { std::numeric_limits<double>::infinity(), 44100.0 },
                                         { std::numeric_limits<double>::quiet_NaN(), 44100.0 }, { 96000.0, 96000.0 } })
    {
        f.processor.prepareToPlay (rate, 512);
        EXPECT_EQ (f.engine().getSampleRate(), expected);
    }

    // Zero and negative block sizes must be survivable. With no note played, the first 512 samples
    // of the next rendered block must be exactly silent.
    f.processor.prepareToPlay (48000.0, 0);
    f.processor.prepareToPlay (48000.0, -5);
    EXPECT_EQ (f.block().getMagnitude (0, 512), 0.0f);
}

TEST (Processor, PrepareAndReleaseInAnyOrderLeaveEveryVoiceFree)
{
    ProcessorFixture f;
    // A note first claims voice 0, so the test can show that the later prepare and release calls
    // free it.
    f.block ({ juce::MidiMessage::noteOn (1, 60, 1.0f) });
    ASSERT_TRUE (f.voices().core.isActive (0));

    // Two prepares and then two releases; the repeats must not leave any voice held.
    f.processor.prepareToPlay (48000.0, 512);
    f.processor.prepareToPlay (48000.0, 512);
    f.processor.releaseResources();
    f.processor.releaseResources();

    for (int voice = 0; voice < numVoices; ++voice)
    {
        EXPECT_FALSE (f.voices().core.isActive (voice));
        // -1 marks a voice slot with no note assigned.
        EXPECT_EQ (f.core().note[voice], -1);
    }
}

TEST (Processor, BlocksBeforeAnyPrepareAreSafe)
{
    TemporaryHome home;
    // Built by hand rather than through the fixture, so processBlock is called with prepareToPlay
    // never having run.
    VeylithAudioProcessor processor;
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (processor.getEngine().getVoices().core.isActive (0));
}

TEST (Processor, ProgramCallsChangeNothing)
{
    ProcessorFixture f;
    // A snapshot of every parameter's value, so any change made by the program calls shows up.
    std::vector<float> before;
    for (auto* p : f.processor.getParameters())
        before.push_back (p->getValue());

    // There is no program 3. Both this call and renaming program 0 must be ignored.
    f.processor.setCurrentProgram (3);
    f.processor.changeProgramName (0, "x");

    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (f.processor.getParameters()[(int) i]->getValue(), before[i]);

    EXPECT_EQ (f.processor.getProgramName (0), "");
    EXPECT_EQ (f.processor.getCurrentPresetName(), "First Light Pad");
}

//==============================================================================
TEST (Parameters, LayoutListsTheTwentySevenInOrderWithTheirDefaults)
{
    // Parameter i as the host sees it must match row i of ParameterTable in ID, name, default and
    // kind.
    ProcessorFixture f;
    const auto& parameters = f.processor.getParameters();
    // The host's list and the numParams constant must both equal the table size, so parameter
    // positions can index the rows.
    ASSERT_EQ (parameters.size(), ParameterTable::size);
    ASSERT_EQ (numParams, ParameterTable::size);

    for (int i = 0; i < ParameterTable::size; ++i)
    {
        const auto& row = ParameterTable::rows[i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), juce::String (row.id));
        // parameterId maps the Param value at the same position to that row's ID.
        EXPECT_STREQ (parameterId ((Param) i), row.id);
        EXPECT_EQ (p->getName (100), row.name);
        // getDefaultValue is normalised, so the row's default is converted by defaultAsHeld before
        // comparing, with 1e-6 allowed for float rounding.
        EXPECT_NEAR (p->getDefaultValue(), ParameterTable::defaultAsHeld (row), 1.0e-6f) << row.id;
        EXPECT_EQ (p->getLabel(), "");

        // Rows marked as switches must be AudioParameterBool. Every other parameter must have a
        // range interval of 0.001.
        if (row.isSwitch)
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr) << row.id;
        else
            EXPECT_FLOAT_EQ (p->getNormalisableRange().interval, 0.001f) << row.id;
    }
}

TEST (Parameters, DefaultEnvelopeParametersGiveTheSnappedTimes)
{
    ProcessorFixture f;

    // Each envelope parameter is reset to its default through the host-facing setter.
    for (auto id : { "attack", "decay", "sustain", "release" })
    {
        auto* p = f.processor.getParameterState().getParameter (id);
        p->setValueNotifyingHost (p->getDefaultValue());
    }

    // With the four parameters at their defaults and a default PresetRecord, the envelope comes
    // out at these times, for example attack near 1.3514 s.
    const auto times = f.processor.getEnvelopeSeconds (PresetRecord {});
    EXPECT_NEAR (times.attack, 1.35141253f, 1.0e-5f);
    EXPECT_NEAR (times.decay, 1.2011764f, 1.0e-5f);
    EXPECT_NEAR (times.sustain, 0.859860063f, 1.0e-6f);
    EXPECT_NEAR (times.release, 3.19558668f, 1.0e-5f);
}

namespace
{
    // Logs each parameter callback as text such as begin 0, set 0 or end 0, so whole call
    // sequences can be compared in order. Processor-wide change notices are ignored.
    struct GestureLog : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override        { events.add ("set " + juce::String (index)); }
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override     { events.add ("begin " + juce::String (index)); }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override       { events.add ("end " + juce::String (index)); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        // The callback log, in arrival order.
        juce::StringArray events;
    };
}

TEST (Parameters, SettersClampSnapAndWrapEachWriteInAGesture)
{
    ProcessorFixture f;
    auto& p = f.processor;
    GestureLog log;
    p.addListener (&log);

    struct Case { float in, out; };
    // 1.7 clamps to 1, 0.12345 snaps to the 0.001 grid as 0.123, and -0.2 clamps to 0. veylith is
    // parameter 0, so each write logs begin 0, set 0, end 0.
    for (auto c : { Case { 1.7f, 1.0f }, Case { 0.12345f, 0.123f }, Case { -0.2f, 0.0f } })
    {
        p.setFloatParameter ("veylith", c.in);
        EXPECT_NEAR (p.getFloatParameter ("veylith", -1.0f), c.out, 1.0e-6f);
    }

    EXPECT_EQ (log.events, juce::StringArray ({ "begin 0", "set 0", "end 0", "begin 0", "set 0", "end 0", "begin 0", "set 0", "end 0" }));

    log.events.clear();
    const auto toneBefore = p.getFloatParameter ("tone", -1.0f);
    // An unknown ID and a NaN value are dropped before any gesture begins, so the log stays empty
    // and tone keeps its value.
    p.setFloatParameter ("nope", 0.5f);
    p.setBoolParameter ("nope", true);
    p.setFloatParameter ("tone", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (log.events.isEmpty());
    EXPECT_EQ (p.getFloatParameter ("tone", -1.0f), toneBefore);

    p.setBoolParameter ("ensemble", true);
    EXPECT_TRUE (p.getBoolParameter ("ensemble", false));
    // log is destroyed before the fixture, so it is removed here to keep the processor from
    // holding a dangling listener.
    p.removeListener (&log);
}

TEST (Parameters, ReadsUseTheHalfwayRuleAndTheCallersFallback)
{
    ProcessorFixture f;
    auto& p = f.processor;

    // Raw values are written straight into the state, skipping the setters, to test the read rule
    // on its own: 0.5 reads as on and 0.4999 as off, whatever fallback is passed.
    p.getParameterState().getRawParameterValue ("chorus")->store (0.5f);
    EXPECT_TRUE (p.getBoolParameter ("chorus", false));
    p.getParameterState().getRawParameterValue ("chorus")->store (0.4999f);
    EXPECT_FALSE (p.getBoolParameter ("chorus", true));

    // Unknown IDs return the caller's fallback, for floats and bools alike.
    EXPECT_FLOAT_EQ (p.getFloatParameter ("nope", 0.42f), 0.42f);
    EXPECT_TRUE (p.getBoolParameter ("nope", true));
}

TEST (Processor, NonFiniteParameterValuesFromTheHostNeverReachTheSound)
{
    ProcessorFixture f;
    // NaN is stored into the raw values directly, past the setter's NaN check, so the audio path
    // itself must keep it out of the output.
    for (auto id : { "veylith", "tone", "width", "space", "output", "reverbAmount", "sparkleAmount", "attack" })
        f.processor.getParameterState().getRawParameterValue (id)->store (std::numeric_limits<float>::quiet_NaN());

    f.block ({ juce::MidiMessage::noteOn (1, 60, 1.0f) });

    // Every sample of fifty blocks after the note is checked, so a NaN that appears later in the
    // note still fails the test.
    for (int i = 0; i < 50; ++i)
    {
        const auto out = f.block();
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < out.getNumSamples(); ++n)
                ASSERT_TRUE (std::isfinite (out.getSample (ch, n)));
    }
}

TEST (Processor, OutputParameterScalesTheBlockByItsDecibelLaw)
{
    // Same sound and notes at two output settings; noise and sparkle differ run to run, so compare RMS loosely.
    auto renderAt = [] (float output)
    {
        // Each render builds its own fixture, so both start from the same fresh state.
        ProcessorFixture f;
        PresetRecord quiet;
        // Sparkle is silenced and chorus and reverb are switched off, which leaves less randomness
        // between the two renders.
        quiet.chorus = quiet.reverb = false;
        quiet.sparkleAmount = 0.0f;
        f.apply (quiet);
        f.processor.getParameterState().getRawParameterValue ("output")->store (output);

        f.block ({ juce::MidiMessage::noteOn (1, 60, 1.0f) });
        // Per-block RMS is summed over 200 blocks, and the ratio of the two sums is compared
        // rather than single blocks.
        double sum = 0.0;
        for (int i = 0; i < 200; ++i)
        {
            const auto out = f.block();
            sum += out.getRMSLevel (0, 0, out.getNumSamples());
        }
        return sum;
    };

    const auto loud = renderAt (1.0f);
    const auto soft = renderAt (0.0f);
    ASSERT_GT (soft, 0.0);
    // Output at 1 against output at 0 must change the level by 39 dB, within 0.5 dB.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (loud / soft), 39.0, 0.5);
}
