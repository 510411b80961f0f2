#include "TestSupport.h"
#include "VeylithAudioProcessor.h"
#include "BlockValues.h"
#include "PlainMaths.h"
#include "VoiceUnits.h"

#include <gtest/gtest.h>

#include <complex>
#include <memory>

/*  The voice filter's magnitude at and around its cutoff, measured with sines and compared with what its
    equations give: the state-variable filter is the bilinear transform (with the cutoff prewarped) of the
    analogue low-, band- and high-pass with Q = resonance, one stage for 12 dB and two in series for 24 dB; the
    ladder is four one-pole stages with feedback from the last, whose small-signal response follows from its
    update equations. The voice is set up by the engine from a record, as a preset sets it up, and its filter
    runs through the render's filter step. */
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double pi = juce::MathConstants<double>::pi;

    using Complex = std::complex<double>;

    double decibels (double gain)   { return 20.0 * std::log10 (gain); }

    /** The engine's voice 0, started on a note with the record's filter, driven sample by sample. */
    class FilterProbe
    {
    public:
        explicit FilterProbe (const PresetRecord& record)
        {
            processor.applyPreset (record);
            processor.prepareToPlay (sampleRate, 512);
        }

        /** The gain of the voice filter for a sine of `frequency` Hz and `amplitude`, over one second after a
            fifth of a second to settle (a whole number of cycles for whole-Hz frequencies). */
        double gainAt (double frequency, double amplitude)
        {
            auto& engine = processor.getEngine();
            engine.startVoice (0, 60, 1.0f);   // clears the filter states; the ladder takes the record's cutoff

            // The state-variable filters held at the record's cutoff and resonance, where a control step would set them.
            const auto& record = engine.getPreset();
            const auto filterStage = VoiceFilter::makeConstants (computeBlockValues (MacroValues {}, record, sampleRate), record);
            auto filter = std::make_unique<VoiceFilter::Lanes> (engine.getVoices().filter.getLanes());
            const auto coefficients = FilterSteps::stateVariable (record.cutoff, record.resonance, sampleRate);
            filter->g[0] = coefficients.g;
            filter->R2[0] = coefficients.R2;
            filter->h[0] = coefficients.h;
            VoiceFilter::prepareLadder<PlainMaths> (*filter, filterStage);

            const auto settle = (int) (0.2 * sampleRate), length = (int) sampleRate;
            const auto w = 2.0 * pi * frequency / sampleRate;
            double inPhase = 0.0, quadrature = 0.0;

            for (int n = 0; n < settle + length; ++n)
            {
                const auto x = (float) (amplitude * std::sin (w * n));
                const auto y = VoiceFilter::filter<PlainMaths> (*filter, 0, filterStage, x);

                if (n >= settle)
                {
                    inPhase += y * std::sin (w * n);
                    quadrature += y * std::cos (w * n);
                }
            }

            return 2.0 * std::hypot (inPhase, quadrature) / length / amplitude;
        }

    private:
        TemporaryHome home;
        VeylithAudioProcessor processor;
    };

    PresetRecord filterRecord (int model, int mode, int slope, float cutoff, float resonance)
    {
        PresetRecord r;
        r.filterModel = model;
        r.filterMode = mode;
        r.filterSlope = slope;
        r.cutoff = cutoff;
        r.resonance = resonance;
        return r;
    }

    /** The analogue prototype at the prewarped frequency, to the power of the number of stages. */
    double stateVariableGain (int mode, int stages, double cutoff, double q, double frequency)
    {
        const Complex s (0.0, std::tan (pi * frequency / sampleRate) / std::tan (pi * cutoff / sampleRate));
        const auto denominator = s * s + s / q + 1.0;
        const auto stage = mode == 0 ? 1.0 / denominator : mode == 1 ? s / denominator : s * s / denominator;
        return std::pow (std::abs (stage), stages);
    }

    /** The ladder's small-signal response. Each stage is s[n] = a·s[n−1] + g·in[n] with a = 1 − 1.04·g (the first
        takes its input at unit weight, the others at 1.04, the slope of their tanh); the input stage is
        1.18·(x − fb·s4 of the sample before) and the output 0.96·s4. So with G = 1.04³·g⁴ / (1 − a·z⁻¹)⁴,
        H = 0.96·1.18·G / (1 + 1.18·fb·G·z⁻¹), where g = 1 − e^(−2π·1.08·fc/sr) and fb = 3.2·((r − 0.01)/1.99)^1.15. */
    double ladderGain (double cutoff, double resonance, double frequency)
    {
        const auto g = 1.0 - std::exp (-2.0 * pi * 1.08 * cutoff / sampleRate);
        const auto a = 1.0 - 1.04 * g;
        const auto feedback = 3.2 * std::pow (std::max (0.0, resonance - 0.01) / 1.99, 1.15);   // 0.01f lies a hair below 0.01
        const auto zInverse = std::polar (1.0, -2.0 * pi * frequency / sampleRate);
        const auto stages = std::pow (1.04, 3.0) * std::pow (g, 4.0) / std::pow (1.0 - a * zInverse, 4.0);
        return std::abs (0.96 * 1.18 * stages / (1.0 + 1.18 * feedback * stages * zInverse));
    }
}

TEST (FilterResponse, StateVariableModesAndSlopesFollowTheirEquationsAroundTheCutoff)
{
    struct Case { const char* name; int mode, slope; float resonance; };
    constexpr float butterworth = 0.70710678f;

    const Case cases[] = {
        { "low-pass 12 dB", 0, 0, butterworth },  { "low-pass 24 dB", 0, 1, butterworth },  { "low-pass 12 dB, Q 0.95", 0, 0, 0.95f },
        { "band-pass 12 dB", 1, 0, butterworth }, { "band-pass 24 dB", 1, 1, butterworth }, { "band-pass 24 dB, Q 0.3", 1, 1, 0.3f },
        { "high-pass 12 dB", 2, 0, butterworth }, { "high-pass 24 dB", 2, 1, butterworth }, { "high-pass 24 dB, Q 0.95", 2, 1, 0.95f },
    };

    constexpr double cutoff = 1000.0;

    for (const auto& c : cases)
    {
        FilterProbe probe (filterRecord (0, c.mode, c.slope, (float) cutoff, c.resonance));
        const auto stages = c.slope == 1 ? 2 : 1;

        // At the cutoff every mode passes Q per stage: −3.01 dB for one Butterworth stage, −6.02 dB for two.
        EXPECT_NEAR (decibels (probe.gainAt (cutoff, 0.5)), stages * decibels (c.resonance), 0.02) << c.name;

        for (const double ratio : { 0.25, 0.5, 2.0, 4.0 })
        {
            const auto frequency = ratio * cutoff;
            EXPECT_NEAR (decibels (probe.gainAt (frequency, 0.5)),
                         decibels (stateVariableGain (c.mode, stages, cutoff, c.resonance, frequency)), 0.02)
                << c.name << " at " << frequency << " Hz";
        }
    }
}

TEST (FilterResponse, SlopesAreSixDecibelsPerOctaveForEachPoleOfAStage)
{
    // Two to four octaves from a Butterworth cutoff the analogue asymptotes are all but reached: 12 dB per octave
    // for one low- or high-pass stage, 6 for one band-pass stage (a pole on each side), twice that for two stages.
    struct Case { const char* name; int mode, slope; double from, to, decibelsPerOctave; };

    const Case cases[] = {
        { "low-pass 12 dB",  0, 0, 2000.0, 4000.0, -12.0 },
        { "low-pass 24 dB",  0, 1, 2000.0, 4000.0, -24.0 },
        { "band-pass 12 dB", 1, 0, 2000.0, 4000.0,  -6.0 },
        { "band-pass 24 dB", 1, 1, 500.0,  250.0,  -12.0 },
        { "high-pass 12 dB", 2, 0, 500.0,  250.0,  -12.0 },
        { "high-pass 24 dB", 2, 1, 500.0,  250.0,  -24.0 },
    };

    for (const auto& c : cases)
    {
        FilterProbe probe (filterRecord (0, c.mode, c.slope, 1000.0f, 0.70710678f));
        const auto step = decibels (probe.gainAt (c.to, 0.5)) - decibels (probe.gainAt (c.from, 0.5));
        EXPECT_NEAR (step, c.decibelsPerOctave, 1.0) << c.name << " from " << c.from << " to " << c.to << " Hz";
    }
}

TEST (FilterResponse, LadderFollowsItsSmallSignalEquationsWithAndWithoutResonance)
{
    constexpr double cutoff = 800.0;

    for (const float resonance : { 0.01f, 0.5f, 0.95f })
    {
        // Every mode and slope is a low-pass on the ladder.
        for (const int mode : { 0, 2 })
        {
            FilterProbe probe (filterRecord (1, mode, mode == 0 ? 1 : 0, (float) cutoff, resonance));

            for (const double ratio : { 0.25, 0.5, 1.0, 2.0, 4.0 })
            {
                const auto frequency = ratio * cutoff;
                EXPECT_NEAR (decibels (probe.gainAt (frequency, 1.0e-3)), decibels (ladderGain (cutoff, resonance, frequency)), 0.05)
                    << "resonance " << resonance << ", mode " << mode << ", at " << frequency << " Hz";
            }
        }
    }

    // What that means: without feedback the four poles fall off at about 24 dB per octave well above the cutoff
    // (each stage's corner lies near 1.12 times it); full resonance lifts the band just below the cutoff, where
    // the loop's phase turns half a cycle, above the pass band.
    FilterProbe plain (filterRecord (1, 0, 1, (float) cutoff, 0.01f));
    EXPECT_LT (decibels (plain.gainAt (8.0 * cutoff, 1.0e-3)) - decibels (plain.gainAt (4.0 * cutoff, 1.0e-3)), -20.0);

    FilterProbe resonant (filterRecord (1, 0, 1, (float) cutoff, 0.95f));
    EXPECT_GT (decibels (resonant.gainAt (0.8 * cutoff, 1.0e-3)) - decibels (resonant.gainAt (0.1 * cutoff, 1.0e-3)), 3.0);
}
