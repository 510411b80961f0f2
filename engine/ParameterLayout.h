#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

/** The 27 host parameters, in the order the host lists them. */
enum class Param
{
    veylith, drift, tone, motion, depth, width, space, air, warmth,
    attack, decay, sustain, release,
    output,
    chorusAmount, ensembleAmount, dimensionAmount, reverbAmount, sparkleAmount, glowAmount,
    infinite, breathe, chorus, ensemble, dimension, reverb,
    quenraMode
};

constexpr int numParams = 27;

/** The string ID of a parameter, as hosts, the state block and the editor know it. */
const char* parameterId (Param) noexcept;

/** A parameter's default raw value (a switch's is 0 or 1). */
float parameterDefault (Param) noexcept;

/** Builds the 27 parameters: floats 0..1 in steps of 0.001, switches as booleans, no custom text or units. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/*  The raw-value atomics of every parameter, looked up by string once when the processor is built, so the
    audio thread reads parameters without building a string. A pointer stays null when the ID is missing,
    and every read then gives the caller's fallback. */
class ParameterValues
{
public:
    ParameterValues() = default;
    explicit ParameterValues (juce::AudioProcessorValueTreeState& state);

    /** A host can push a NaN through its automation unchecked; the fallback keeps it out of the sound. */
    float get (Param p, float fallback) const noexcept
    {
        if (auto* value = raw[(size_t) p])
        {
            const auto v = value->load (std::memory_order_relaxed);

            if (std::isfinite (v))
                return v;
        }

        return fallback;
    }

    /** A switch counts as on at 0.5 or above. */
    bool isOn (Param p, bool fallback) const noexcept
    {
        if (auto* value = raw[(size_t) p])
            return value->load (std::memory_order_relaxed) >= 0.5f;

        return fallback;
    }

    bool has (Param p) const noexcept   { return raw[(size_t) p] != nullptr; }

private:
    std::array<std::atomic<float>*, numParams> raw {};
};
