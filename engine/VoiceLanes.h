#pragma once

#include "Envelope.h"
#include "Modulators.h"
#include "ToneLayers.h"
#include "UnisonOscillator.h"
#include "VoiceFilter.h"
#include "VoiceLayout.h"
#include "VoiceOutput.h"

/*  Everything the sixteen voices hold from one sample to the next, declared once: one array per field, lane v of
    every array being voice v. The plain render takes one lane at a time and the vector kernels a register's
    width of lanes, both from these arrays, so the voices never move between forms. Each feature's part is
    declared with its formulas (Envelope.h, Modulators.h, UnisonOscillator.h, VoiceFilter.h, ToneLayers.h,
    VoiceOutput.h); what a voice plays, and the variations it draws at note start, are here.

    A voice is free exactly when its bit in `active` is clear; free voices are neither rendered nor aged. The
    vector kernels run whole registers, so a free voice that shares one with a sounding voice has its lanes
    computed along; note start sets every lane they write before the voice sounds again. */
struct VoiceLanes
{
    VoiceBits active = 0;
    alignas (64) int note[numVoices];
    alignas (64) float velocity[numVoices] {};
    alignas (64) int keyHeld[numVoices] {};                // all bits set while the key is held, else 0
    alignas (64) double age[numVoices] {};                 // seconds rendered since the note started
    alignas (64) double frequency[numVoices];
    alignas (64) unsigned seed[numVoices];                 // the voice's own xorshift32 stream

    // The variations each note draws at its start.
    alignas (64) float randomOffset[numVoices] {}, pitchOffsetCents[numVoices] {}, panOffset[numVoices] {};
    alignas (64) float cutoffOffset[numVoices] {}, attackFactor[numVoices], releaseFactor[numVoices];
    alignas (64) float auraPhaseOffset[numVoices] {}, auraRateOffset[numVoices] {};

    DriftLanes drift;
    GateLanes gates;
    EnvelopeLanes envelope;
    UnisonLanes oscillators;
    VoiceFilterLanes filter;
    ToneLayerLanes layers;
    VoiceOutputLanes output;

    /** Every voice free. */
    VoiceLanes() noexcept;

    bool isActive (int voice) const noexcept     { return (active & (1u << voice)) != 0; }

    /** Back to the free values, keeping the envelope's times and sample rate and the filters' settings. */
    void reset (int voice) noexcept;
};

/** Everything the per-sample formulas read of the block besides the voices' own lanes. */
struct VoiceConstants
{
    double sampleRate, inverseSampleRate;
    DriftConstants drift;
    GateConstants gates;
    UnisonConstants oscillators;
    VoiceFilterConstants filter;
    ToneLayerConstants layers;
    VoiceOutputConstants output;
};
