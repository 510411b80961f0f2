#include "UnisonOscillator.h"
#include "PhaseWrap.h"
#include "WaveShapes.h"

namespace UnisonOscillator
{
namespace
{
    float renderLanes (const Settings& settings, double* phases, const double* increments,
                               int count, const float* pulseWidths) noexcept
    {
        const auto brightness = settings.brightness, darkness = settings.darkness, bite = settings.bite;
        float sum = 0.0f;

        for (int lane = 0; lane < count; ++lane)
        {
            const auto phase = phases[lane];
            const auto width = pulseWidths != nullptr ? pulseWidths[lane] : 0.5f;
            float value = 0.0f;

            if (settings.classic)
                value = WaveShapes::classicWave (settings.waveType, phase, width);
            else if (settings.waveType == 4)
                value = WaveShapes::shapedSineWave (phase, width) * (0.62f + 0.12f * brightness + 0.12f * bite);
            else
                value = WaveShapes::characterWave (settings.waveType == 1 ? 3 : settings.waveType == 3 ? 1 : settings.waveType,
                                                   phase, brightness, darkness, bite);

            sum += value;
            phases[lane] = PhaseWrap::wrap (phase + increments[lane]);
        }

        return sum / (float) count;
    }
}

Settings makeSettings (bool classic, int waveType, float brightness, float darkness, float bite) noexcept
{
    Settings s;
    s.classic = classic;
    s.waveType = waveType;
    s.brightness = brightness;
    s.darkness = darkness;
    s.bite = bite;

    auto& f = s.form;

    auto setShift = [&f] (float k)
    {
        f.cosKPi = std::cos (k * WaveShapes::pi);
        f.sinKPi = std::sin (k * WaveShapes::pi);
    };

    if (classic)
    {
        switch (waveType)
        {
            case 0:  f.wave = UnisonWave::classicSine; break;
            case 1:  f.wave = UnisonWave::classicSquare; break;
            case 2:  f.wave = UnisonWave::classicTriangle; break;
            case 3:  f.wave = UnisonWave::classicSaw; break;
            case 4:  f.wave = UnisonWave::classicPulse; break;
            default: f.wave = UnisonWave::silent; break;
        }

        return s;
    }

    // The character family swaps types 1 and 3 against the shape numbers: type 1 is the shaped sine.
    switch (juce::jlimit (0, 4, waveType))
    {
        case 1:
            f.wave = UnisonWave::shapedSine;
            setShift (0.15f * darkness + 0.31f);
            f.gain = 0.3f * bite + 0.58f;
            break;

        case 2:
            f.wave = UnisonWave::triangle;
            f.gain = 0.22f * darkness + 0.82f;
            break;

        case 3:
            f.wave = UnisonWave::softSaw;
            f.gain = 0.36f * brightness + 0.74f;
            break;

        case 4:
            f.wave = UnisonWave::shapedPulse;
            f.gain = 0.62f + 0.12f * brightness + 0.12f * bite;
            break;

        default:
        {
            const auto l = clamp01 (0.74f * brightness);
            f.wave = UnisonWave::blend;
            f.sineWeight = 0.62f - 0.2f * l;
            f.triangleWeight = 0.2f * clamp01 (0.72f * darkness) + 0.28f;
            f.softSawWeight = 0.36f * l + 0.18f;
            f.shapedWeight = 0.18f * clamp01 (0.58f * bite);
            setShift (0.16f * darkness + 0.28f);
            break;
        }
    }

    return s;
}

float renderReference (const Settings& settings, double* phases, const double* increments,
                       int count, const float* pulseWidths) noexcept
{
    return renderLanes (settings, phases, increments, juce::jlimit (1, maxLanes, count), pulseWidths);
}
}
