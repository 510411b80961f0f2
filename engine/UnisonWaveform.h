#pragma once

/*  What a unison bank plays, reduced once per block to the constants its per-lane formula needs.
    Plain data with no functions, so the SIMD kernels (compiled for several instruction sets) can share it. */
enum class UnisonWave
{
    silent,
    classicSine, classicSquare, classicTriangle, classicSaw, classicPulse,
    blend, softSaw, triangle, shapedSine, shapedPulse
};

struct UnisonWaveform
{
    UnisonWave wave = UnisonWave::silent;

    // blend: tanh (0.86·(sineWeight·sin + triangleWeight·tri + softSawWeight·softSaw + shapedWeight·shaped))
    float sineWeight = 0.0f, triangleWeight = 0.0f, softSawWeight = 0.0f, shapedWeight = 0.0f;

    // shaped sine: tanh (1.7·(sin φ − 0.42·sin (φ + kπ))), with sin (φ + kπ) = sin φ·cos kπ + cos φ·sin kπ
    float cosKPi = 1.0f, sinKPi = 0.0f;

    // final scale of the single shapes (soft saw, triangle, shaped sine, shaped pulse)
    float gain = 1.0f;

    bool usesPulseWidth() const noexcept   { return wave == UnisonWave::classicPulse || wave == UnisonWave::shapedPulse; }
};
