#pragma once

#include "PresetRecord.h"
#include "UnisonWaveform.h"
#include "Voice.h"

/*  A voice's oscillator: a bank of up to sixteen unison lanes with their own phases and increments, summed
    and averaged. This file holds the per-block form of the two waveform families and the plain lane-by-lane
    evaluation; the render runs the lanes of all voices together through the vector kernels. */
namespace UnisonOscillator
{
    constexpr int maxLanes = 16;

    /** The per-block form of a wave type: `classic` picks the classic family (quenraMode on), otherwise the
        character family with a = brightness, b = darkness, c = bite. */
    struct Settings
    {
        bool classic = false;
        int waveType = 0;
        float brightness = 0.0f, darkness = 0.0f, bite = 0.0f;
        UnisonWaveform form;
    };

    Settings makeSettings (bool classic, int waveType, float brightness, float darkness, float bite) noexcept;

    /** One sample of a bank by the plain formulas, lane by lane: the mean of lanes 0..count−1 at their current
        phases, after which each of those phases advances by its increment and wraps below 2π. `pulseWidths`
        holds each lane's smoothed pulse width for the pulse types and may be null otherwise. The vector
        kernels (RenderKernel.h) evaluate the same lanes for every voice at once. */
    float renderReference (const Settings& settings, double* phases, const double* increments,
                           int count, const float* pulseWidths) noexcept;

    /** Both banks' increments from the voice's frequency and pitch offset and the record's tuning and unison
        spread (as cents), with no modulation. */
    void updateUnisonIncrements (Voice& voice, const PresetRecord& record, double sampleRate) noexcept;
}
