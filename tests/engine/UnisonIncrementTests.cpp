#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

/*  The vector render works out the unison increments once per block and scales them by the pitch modulation at
    each control step; the plain render evaluates the one power of two of the formula at every step. Without
    pitch modulation both must give the same bits, with it the same values within a rounding, and over a long
    note the phases the increments step must not drift apart by more than chance. */
namespace
{
    constexpr double sampleRate = 48000.0;

    struct Case
    {
        const char* name;
        bool pitchModulated;
        std::function<void (PresetRecord&)> change;
    };

    const std::vector<Case>& cases()
    {
        static const std::vector<Case> all {
            { "no LFO on the pitch", false, [] (PresetRecord& r) { r.lfo1Target = 4 | 8; r.lfo1Depth = 1.0f; } },
            { "LFO 1 on the pitch with motion at 0", false, [] (PresetRecord& r) { r.lfo1Target = 1; r.lfo1Depth = 1.0f; r.motion = 0.0f; } },
            { "LFO 2 on the pitch but switched off", false, [] (PresetRecord& r) { r.lfo2Target = 1; r.lfo2Depth = 1.0f; r.lfo2Enabled = false; } },
            { "LFO 1 on the pitch", true, [] (PresetRecord& r) { r.lfo1Target = 1 | 4; r.lfo1Depth = 0.6f; } },
            { "both LFOs on the pitch beyond its limit", true, [] (PresetRecord& r)
                { r.lfo1Target = 1; r.lfo1Depth = 1.0f; r.lfo2Enabled = true; r.lfo2Target = 15; r.lfo2Depth = 1.0f; r.lfo2Rate = 7.0f; } },
        };

        return all;
    }

    /** The case's sound: 16 or 7 unison lanes, the second bank a fifth up and detuned, the motion up so the LFOs
        move, and a spread of release times so that voices free themselves at different samples of a block. */
    PresetRecord recordFor (const Case& c, int unisonVoices)
    {
        PresetRecord r;
        r.chorus = r.ensemble = r.dimension = r.reverb = r.delayEnabled = false;
        r.sparkleAmount = 0.0f;
        r.unisonVoices = unisonVoices;
        r.osc2Coarse = 7;
        r.osc1Fine = 60.0f;
        r.motion = 1.0f;
        r.drift = 0.7f;
        r.lfo1Rate = 4.5f;
        r.voiceVariation = 1.0f;
        r.waveType = r.osc2WaveType = 2;   // the cheapest wave: the increments are what is looked at
        r.attack = 0.01f;
        r.release = 0.08f;
        c.change (r);
        sanitise (r);
        return r;
    }

    class Player
    {
    public:
        Player (const PresetRecord& record, RenderKernels::Kernel kernel)
        {
            engine.prepare (sampleRate, 4096, 2);
            engine.setPreset (record);
            engine.setRenderKernel (kernel);
        }

        void play (int blockSize, const juce::MidiBuffer& midi)
        {
            juce::ScopedNoDenormals noDenormals;
            juce::AudioBuffer<float> buffer (2, blockSize);
            engine.process (buffer, midi);
        }

        const UnisonOscillator::Lanes& lanes() const noexcept   { return engine.getVoices().oscillators.getLanes(); }
        VoiceBits active() const noexcept                       { return engine.getVoices().core.getActive(); }

    private:
        const ParameterValues noParameters;   // every read falls back to the record
        SynthEngine engine { noParameters };
    };

    juce::MidiBuffer notes (bool on, std::initializer_list<int> chord = { 36, 48, 55, 64, 72, 79, 88, 96, 103 })
    {
        juce::MidiBuffer midi;

        for (const int note : chord)
            midi.addEvent (on ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, note), 0);

        return midi;
    }

    /** The phase difference brought into −π..π. */
    double phaseDifference (double a, double b)
    {
        return std::remainder (a - b, juce::MathConstants<double>::twoPi);
    }
}

TEST (UnisonIncrements, EveryKernelStepsTheFormulasIncrementsExactlyWithoutPitchModulationAndToARoundingWithIt)
{
    for (const auto& c : cases())
    {
        for (const int unisonVoices : { 1, 7, 16 })
        {
            for (const int blockSize : { 512, 100, 5 })
            {
                for (const auto kernel : RenderKernels::vectorKernels())
                {
                    const auto record = recordFor (c, unisonVoices);
                    Player plain (record, RenderKernels::Kernel::plain), vector (record, kernel);
                    const auto where = std::string (c.name) + ", " + std::to_string (unisonVoices) + " lanes, blocks of "
                                     + std::to_string (blockSize) + " on " + RenderKernels::name (kernel);

                    // Held for a while, then released: the voices free themselves one by one, inside blocks.
                    const int blocks = (int) (0.6 * sampleRate) / blockSize;
                    double worst = 0.0;

                    for (int block = 0; block < blocks; ++block)
                    {
                        const auto midi = block == 0 ? notes (true) : (block == blocks / 4 ? notes (false) : juce::MidiBuffer());
                        plain.play (blockSize, midi);
                        vector.play (blockSize, midi);
                        ASSERT_EQ (vector.active(), plain.active()) << where << ", block " << block;

                        for (int bank = 0; bank < 2; ++bank)
                        {
                            for (int i = 0; i < maxUnisonLanes; ++i)
                            {
                                for (int voice = 0; voice < numVoices; ++voice)
                                {
                                    const auto expected = plain.lanes().increments[bank][i][voice];
                                    const auto actual = vector.lanes().increments[bank][i][voice];

                                    if (! c.pitchModulated || expected == 0.0)
                                        ASSERT_EQ (actual, expected) << where << ", block " << block << ", bank " << bank
                                                                     << ", lane " << i << ", voice " << voice;
                                    else
                                        worst = std::max (worst, std::abs (actual / expected - 1.0));
                                }
                            }
                        }
                    }

                    // One rounding of the formula's single-precision ratio, at most.
                    EXPECT_LE (worst, 0x1p-23) << where;
                    EXPECT_EQ (vector.active(), 0u) << where << ": every voice should have freed itself";
                }
            }
        }
    }
}

TEST (UnisonIncrements, PhasesOfAPitchModulatedNoteDriftFromThePlainRendersByLessThanARoundingLeaningOneWay)
{
    // The formula rounds its ratio to single precision, and as the LFO comes round again so do its roundings,
    // so even a product without a lean drifts from it a little. Twenty seconds of the top note's second bank
    // turn its phase through about 6·10⁵ radians: a rounding of the ratio (6·10⁻⁸) leaning one way all along
    // would move it by about 0.035, one taken from single-precision factors by 0.025, the product of double
    // factors by well under half of that.
    const auto record = recordFor (cases().back(), 16);
    constexpr int blockSize = 512;

    for (const auto kernel : RenderKernels::vectorKernels())
    {
        Player plain (record, RenderKernels::Kernel::plain), vector (record, kernel);

        for (int block = 0; block < (int) (20.0 * sampleRate) / blockSize; ++block)
        {
            const auto midi = block == 0 ? notes (true, { 103 }) : juce::MidiBuffer();
            plain.play (blockSize, midi);
            vector.play (blockSize, midi);
        }

        ASSERT_EQ (vector.active(), 1u);
        double worst = 0.0;

        for (int bank = 0; bank < 2; ++bank)
            for (int i = 0; i < maxUnisonLanes; ++i)
                worst = std::max (worst, std::abs (phaseDifference (vector.lanes().phases[bank][i][0], plain.lanes().phases[bank][i][0])));

        EXPECT_LT (worst, 0.012) << RenderKernels::name (kernel);
    }
}
