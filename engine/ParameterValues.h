#pragma once

#include <array>
#include <atomic>
#include <cmath>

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

/*  The engine's view of the host parameters: the raw-value atomics of each, found once by whoever builds the
    parameters, so the audio thread reads parameters without building a string. A pointer is null when the
    parameter is missing, and every read then gives the caller's fallback. */
class ParameterValues
{
public:
    using RawValues = std::array<std::atomic<float>*, numParams>;

    ParameterValues() = default;
    explicit ParameterValues (const RawValues& rawValues) noexcept : raw (rawValues) {}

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
    RawValues raw {};
};
