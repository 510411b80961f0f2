#include "BlockValues.h"
#include "Envelope.h"
#include "LaneMaths.h"
#include "NoiseSource.h"
#include "PlainMaths.h"
#include "StateVariableFilter.h"
#include "UnisonOscillator.h"
#include "WaveShapes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    /** A classic wave's value at a phase, through a bank of one lane whose pulse width stands at `width`. */
    float classicWave (int type, double phase, float width)
    {
        UnisonConstants k {};
        k.count = 1;
        k.banks[0] = UnisonOscillator::makeWaveform (true, type, 0.0f, 0.0f, 0.0f);
        UnisonLanes lanes;
        lanes.phases[0][0][0] = phase;
        auto pulseWidth = width;
        return UnisonOscillator::bank<PlainMaths> (k, 0, lanes, true, pulseWidth, width, 0);
    }

    /** The character shapes with the shifts their darkness gives. */
    template <typename Maths>
    float characterWave (int shape, double phase, float a, float b, float c)
    {
        using namespace WaveShapes;
        return character<Maths> (shape, (float) phase, a, b, c, shiftOf (blendShift (b)), shiftOf (shapedShift (b)));
    }
}

TEST (WaveShapes, ClassicShapesAtTheirLandmarks)
{
    EXPECT_EQ (classicWave (1, 0.0, 0.5f), 1.0f);                     // sin 0 counts as non-negative
    EXPECT_FLOAT_EQ (classicWave (2, 0.0, 0.5f), -1.0f);
    EXPECT_FLOAT_EQ (classicWave (2, twoPi / 2.0, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ (classicWave (3, 0.0, 0.5f), -1.0f);
    EXPECT_LT (classicWave (3, twoPi - 1.0e-3, 0.5f), 1.0f);
    EXPECT_EQ (classicWave (4, 0.1, 0.01f), 1.0f);                    // width limited to 0.05 .. 0.95
    EXPECT_EQ (classicWave (4, 0.97 * twoPi, 0.99f), -1.0f);
    EXPECT_EQ (classicWave (7, 1.0, 0.5f), 0.0f);
}

TEST (WaveShapes, ClassicShapesStayWithinOneFromNegativeStartPhases)
{
    // Unison start phases reach −1.37π; the classic shapes still take the fraction of the cycle.
    for (double phase = -1.37 * juce::MathConstants<double>::pi; phase < 0.0; phase += 0.01)
        for (const int type : { 2, 3, 4 })
            ASSERT_LE (std::abs (classicWave (type, phase, 0.3f)), 1.0f) << type << " at " << phase;

    EXPECT_FLOAT_EQ (classicWave (3, -0.25 * twoPi, 0.5f), classicWave (3, 0.75 * twoPi, 0.5f));
}

TEST (WaveShapes, CharacterShapeNumbersOutsideTheRangeTakeTheNearest)
{
    for (double phase = 0.0; phase < twoPi; phase += 0.1)
    {
        EXPECT_EQ (characterWave<PlainMaths> (-3, phase, 0.4f, 0.3f, 0.2f), characterWave<PlainMaths> (0, phase, 0.4f, 0.3f, 0.2f));
        EXPECT_EQ (characterWave<PlainMaths> (9, phase, 0.4f, 0.3f, 0.2f), WaveShapes::organ<PlainMaths> ((float) phase));
    }
}

TEST (WaveShapes, FastShapesAgreeWithTheFormulasToRounding)
{
    for (double phase = -4.5; phase < 15.0; phase += 0.0007)
    {
        const auto phi = (float) phase;
        ASSERT_NEAR (WaveShapes::softSaw<FastMaths> (phi), WaveShapes::softSaw<PlainMaths> (phi), 2.0e-6) << phase;
        ASSERT_NEAR (characterWave<FastMaths> (0, phase, 0.7f, 0.4f, 0.9f), characterWave<PlainMaths> (0, phase, 0.7f, 0.4f, 0.9f), 2.0e-6) << phase;
        ASSERT_NEAR (WaveShapes::organ<FastMaths> (phi), WaveShapes::organ<PlainMaths> (phi), 2.0e-6) << phase;
    }
}

TEST (FastMaths, SineCosineAndTanhMatchTheLibrary)
{
    for (float x = -60.0f; x < 60.0f; x += 0.00173f)
    {
        float s, c;
        FastMaths::sinCos (x, s, c);
        ASSERT_NEAR (s, std::sin (x), 4.0e-7f) << x;
        ASSERT_NEAR (c, std::cos (x), 4.0e-7f) << x;
        ASSERT_NEAR (FastMaths::tanh (x * 0.2f), std::tanh (x * 0.2f), 4.0e-7f) << x;
    }

    // The sign right next to the zeros decides the classic square wave.
    for (const float x : { 3.14159274f, 3.14159250f, 6.28318548f, 6.28318501f, -3.14159274f })
        EXPECT_EQ (FastMaths::sin (x) >= 0.0f, std::sin (x) >= 0.0f) << x;

    EXPECT_EQ (FastMaths::tanh (40.0f), 1.0f);
    EXPECT_EQ (FastMaths::tanh (-40.0f), -1.0f);
}

TEST (NoiseSource, WhiteNoiseSpansMinusOneToOneFromTheLow24Bits)
{
    juce::uint32 a = 0x2468ACE1u, b = 0x2468ACE1u;
    float lo = 1.0f, hi = -1.0f;

    for (int i = 0; i < 200000; ++i)
    {
        const auto x = NoiseSource::nextWhiteNoise (a);
        ASSERT_EQ (x, NoiseSource::nextWhiteNoise (b));
        lo = std::min (lo, x);
        hi = std::max (hi, x);
    }

    EXPECT_GE (lo, -1.0f);
    EXPECT_LE (hi, 1.0f);
    EXPECT_LT (lo, -0.999f);
    EXPECT_GT (hi, 0.999f);

    juce::uint32 state = 0xFFFFFFu;   // a state whose next step is known by hand
    auto x = state;
    x ^= x << 13; x ^= x >> 17; x ^= x << 5;
    EXPECT_EQ (NoiseSource::nextWhiteNoise (state), (float) (x & 0xFFFFFFu) / 8388607.5f - 1.0f);
    EXPECT_EQ (state, x);
}

TEST (NoiseSource, StretchOfWhiteNoiseMatchesSingleSteps)
{
    // The jump tables against single steps, from states spread over all 32 bits.
    juce::uint32 walker = 0x9E3779B9u;

    for (int i = 0; i < 100000; ++i)
    {
        walker = walker * 1664525u + 1013904223u;
        ASSERT_EQ (NoiseSource::fourSteps (walker),
                   NoiseSource::step (NoiseSource::step (NoiseSource::step (NoiseSource::step (walker))))) << walker;
        ASSERT_EQ (NoiseSource::sixteenSteps (walker),
                   NoiseSource::fourSteps (NoiseSource::fourSteps (NoiseSource::fourSteps (NoiseSource::fourSteps (walker))))) << walker;
    }

    // Whole stretches, of every length remainder, against one value at a time.
    for (const int count : { 0, 1, 3, 4, 5, 7, 16, 17, 20, 36, 64, 1023 })
    {
        juce::uint32 single = 0x2468ACE1u, stretch = single;
        std::vector<float> values ((size_t) count + 1);
        std::vector<juce::uint32> links ((size_t) count / 4 + 4);
        NoiseSource::fillWhiteNoise (stretch, values.data(), links.data(), count);

        for (int i = 0; i < count; ++i)
            ASSERT_EQ (values[(size_t) i], NoiseSource::nextWhiteNoise (single)) << "value " << i << " of " << count;

        EXPECT_EQ (stretch, single) << count;
    }
}

TEST (Envelope, MatchesJucesAdsrBitForBit)
{
    // Times around the render's own, zero times (which skip a stage), and note-offs in every stage.
    const juce::ADSR::Parameters settings[] = {
        { 0.005f, 0.035f, 0.02f, 0.08f }, { 1.35f, 1.2f, 0.86f, 3.2f }, { 0.0f, 0.3f, 0.5f, 0.2f },
        { 0.01f, 0.0f, 0.7f, 0.05f }, { 0.0f, 0.0f, 0.4f, 0.0f }, { 0.002f, 0.004f, 1.0f, 0.003f },
    };

    for (const auto sampleRate : { 22050.0, 48000.0, 192000.0 })
    {
        for (const auto& p : settings)
        {
            for (const int noteOffAt : { 0, 50, 400, 3000, 200000 })
            {
                juce::ADSR juces;
                EnvelopeLanes ours;
                juces.setSampleRate (sampleRate);
                ours.setSampleRate (0, sampleRate);
                juces.setParameters (p);
                ours.setParameters (0, { p.attack, p.decay, p.sustain, p.release });
                juces.noteOn();
                ours.noteOn (0);

                for (int i = 0; i < 250000; ++i)
                {
                    if (i == noteOffAt)
                    {
                        juces.noteOff();
                        ours.noteOff (0);
                    }

                    ASSERT_EQ (stepEnvelope<PlainMaths> (ours, 0), juces.getNextSample()) << "sample " << i;
                    ASSERT_EQ (ours.isActive (0), juces.isActive()) << "sample " << i;
                }

                EXPECT_EQ (stepEnvelope<PlainMaths> (ours, 0), juces.getNextSample());
            }
        }
    }
}

TEST (NoiseSource, PinkStretchIsThePinkFilterToRounding)
{
    for (const int count : { 1, 4, 7, 64, 2047 })
    {
        juce::uint32 seed = 0x13579BDFu;
        std::vector<float> white ((size_t) count), stretch ((size_t) count);

        for (auto& w : white)
            w = NoiseSource::nextWhiteNoise (seed);

        float onePink[3] { 0.3f, -0.2f, 0.1f }, stretchPink[3] { 0.3f, -0.2f, 0.1f };
        NoiseSource::pinkStretch (stretchPink, white.data(), stretch.data(), count);

        for (int i = 0; i < count; ++i)
            ASSERT_NEAR (stretch[(size_t) i], NoiseSource::pinkFromWhite (white[(size_t) i], onePink), 1.0e-6f) << i << " of " << count;

        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR (stretchPink[k], onePink[k], 1.0e-5f);
    }
}

TEST (StateVariableFilter, MatchesJucesFilterBitForBit)
{
    using Type = juce::dsp::StateVariableTPTFilterType;

    for (const auto type : { Type::lowpass, Type::bandpass, Type::highpass })
    {
        for (const double sampleRate : { 22050.0, 48000.0, 192000.0 })
        {
            juce::dsp::StateVariableTPTFilter<float> juces;
            StateVariableFilter ours, together, copied;   // set one by one, both at once, copied from `together`
            juces.prepare ({ sampleRate, 512, 1 });
            juces.setType (type);

            for (auto* f : { &ours, &together, &copied })
            {
                f->prepare ({ sampleRate, 512, 1 });
                f->setType (type);
            }

            juce::uint32 seed = 0x2468ACE1u;

            // the render's way: cutoff and resonance move every few samples, the state is cleared now and then
            for (int i = 0; i < 20000; ++i)
            {
                if (i % 4 == 0)
                {
                    const auto cutoff = 20.0f + 10000.0f * (1.0f + NoiseSource::nextWhiteNoise (seed)) * (float) sampleRate / 48000.0f;
                    const auto resonance = 0.01f + 1.17f * (1.0f + NoiseSource::nextWhiteNoise (seed));
                    juces.setCutoffFrequency (juce::jmin (cutoff, 0.49f * (float) sampleRate));
                    ours.setCutoffFrequency (juce::jmin (cutoff, 0.49f * (float) sampleRate));
                    juces.setResonance (resonance);
                    ours.setResonance (resonance);
                    together.setCutoffAndResonance (juce::jmin (cutoff, 0.49f * (float) sampleRate), resonance);
                    copied.copySettingsFrom (together);
                }

                if (i % 5000 == 4999)
                {
                    juces.reset();

                    for (auto* f : { &ours, &together, &copied })
                        f->reset();
                }

                const auto x = NoiseSource::nextWhiteNoise (seed);
                const auto expected = juces.processSample (0, x);
                ASSERT_EQ (ours.processSample (x), expected) << "sample " << i;
                ASSERT_EQ (together.processSample (x), expected) << "sample " << i;
                ASSERT_EQ (copied.processSample (x), expected) << "sample " << i;
            }
        }
    }
}

TEST (StateVariableFilter, LowpassStepsAreTheFilterToRounding)
{
    for (const double sampleRate : { 22050.0, 48000.0, 192000.0 })
    {
        for (const float cutoff : { 20.0f, 500.0f, 9000.0f, 0.49f * (float) sampleRate })
        {
            for (const float resonance : { 0.7f, 2.35f })
            {
                StateVariableFilter filter;
                filter.prepare ({ sampleRate, 512, 1 });
                filter.setCutoffAndResonance (cutoff, resonance);
                juce::uint32 seed = 0x2468ACE1u;

                for (int i = 0; i < 1000; ++i)      // some state to start from
                    filter.processSample (NoiseSource::nextWhiteNoise (seed));

                // JUCE's steps in double precision from the same coefficients and state: the float filter itself
                // rounds too coarsely to be the yardstick near Nyquist.
                const auto c = filter.getCoefficients();
                double s1 = filter.getState().s1, s2 = filter.getState().s2;
                LowpassSteps steps (filter), stretches (filter);
                std::vector<float> inputs (20000), stretchOutputs (inputs.size());

                for (auto& x : inputs)
                    x = NoiseSource::nextWhiteNoise (seed);

                // The stretch form in runs of awkward lengths, so that every remainder of four occurs.
                for (size_t start = 0, run = 0; start < inputs.size(); ++run)
                {
                    const auto length = std::min (inputs.size() - start, (size_t) std::array<int, 5> { 1, 4, 7, 64, 13 }[run % 5]);
                    stretches.processLowpass (inputs.data() + start, stretchOutputs.data() + start, (int) length);
                    start += length;
                }

                double worst = 0.0;

                for (size_t i = 0; i < inputs.size(); ++i)
                {
                    const double x = inputs[i];
                    const double yHP = c.h * (x - s1 * ((double) c.g + c.R2) - s2);
                    const double yBP = yHP * c.g + s1;
                    s1 = yHP * c.g + yBP;
                    const double yLP = yBP * c.g + s2;
                    s2 = yBP * c.g + yLP;
                    worst = std::max (worst, std::abs ((double) steps.processLowpass ((float) x) - yLP) / (1.0 + std::abs (yLP)));
                    worst = std::max (worst, std::abs ((double) stretchOutputs[i] - yLP) / (1.0 + std::abs (yLP)));
                }

                EXPECT_LT (worst, 1.0e-6) << sampleRate << " Hz, cutoff " << cutoff << ", resonance " << resonance;

                // Handed back, the filter carries on from that state.
                steps.putBack (filter);
                EXPECT_NEAR (filter.getState().s1, s1, 1.0e-5 * (1.0 + std::abs (s1)));
                EXPECT_NEAR (filter.getState().s2, s2, 1.0e-5 * (1.0 + std::abs (s2)));
            }
        }
    }
}

//==============================================================================
TEST (BlockValues, VoicingEdgesFromTheMacros)
{
    PresetRecord r;
    r.oscMix = 0.99f;

    MacroValues centred;
    centred.veylith = centred.drift = centred.tone = centred.motion = centred.depth = 0.5f;
    centred.width = centred.space = centred.air = centred.warmth = 0.5f;
    centred.glowAmount = 0.6f;
    centred.quenraMode = true;

    const auto q = computeBlockValues (centred, r, 48000.0);
    EXPECT_FLOAT_EQ (q.oscBlend, 0.94f);
    EXPECT_FLOAT_EQ (q.detuneSpread, r.unisonSpread);
    EXPECT_EQ (q.motionDepth, 0.0f);
    EXPECT_FLOAT_EQ (q.cutoffScale, 1.0f);
    EXPECT_EQ (q.subLevel, 0.0f);
    EXPECT_EQ (q.hazeLevel, 0.0f);
    EXPECT_FLOAT_EQ (q.fifthLevel, 0.042f * 0.6f);
    EXPECT_FALSE (q.breathOn);
    EXPECT_EQ (q.bite, 0.0f);

    auto plain = centred;
    plain.quenraMode = false;
    plain.veylith = 0.3f;
    EXPECT_NEAR (computeBlockValues (plain, r, 48000.0).cutoffScale, std::exp2 (1.12f * 0.3f), 1.0e-6f);

    MacroValues airy;
    airy.air = 0.2f;
    r.airTextureAmount = 0.0f;
    EXPECT_NEAR (computeBlockValues (airy, r, 48000.0).textureAmount, 0.062f, 1.0e-6f);
}

TEST (BlockValues, RecordEdges)
{
    struct Case { int unisonVoices; float glideTime; int coarse; float fine; float unisonGain; double glide; double osc2Ratio; };

    const Case cases[] = {
        { 0,  0.0f,    -6, 0.0f,   0.7f,   1.0,     std::pow (2.0, -1.0) },       // −6 snaps to −12 on a tie
        { 16, 0.4f,    12, 0.0f,   0.175f, 0.0005,  std::pow (2.0, 7.0 / 12.0) },  // +12 snaps to +7; glide floor
        { 1,  0.0001f,  3, 50.0f,  0.7f,   1.0,     1.0 },                         // 3.5 stays 0
        { 4,  0.01f,    0, 0.0f,   0.35f,  1.0 / 441.0, 1.0 },
    };

    for (const auto& c : cases)
    {
        PresetRecord r;
        r.unisonVoices = c.unisonVoices;
        r.glideTime = c.glideTime;
        r.osc2Coarse = c.coarse;
        r.osc2Fine = c.fine;

        const auto b = computeBlockValues (MacroValues {}, r, 44100.0);
        EXPECT_FLOAT_EQ (b.unisonGain, c.unisonGain) << c.unisonVoices;
        EXPECT_NEAR (b.glideCoefficient, c.glide, 1.0e-9) << c.glideTime;
        EXPECT_NEAR (b.osc2Ratio, c.osc2Ratio, 1.0e-12) << c.coarse << " " << c.fine;
    }
}
