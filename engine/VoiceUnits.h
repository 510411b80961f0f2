#pragma once

#include "ToneLayers.h"
#include "UnisonOscillator.h"
#include "VoiceAmplitude.h"
#include "VoiceCore.h"
#include "VoiceDrift.h"
#include "VoiceFilter.h"
#include "VoiceLayout.h"
#include "VoiceOutput.h"

struct BlockValues;
struct NoteStart;
struct PresetRecord;

/*  The sixteen voices as units, one per feature of a voice. Each unit owns its state, one array per field with lane
    v of every array being voice v, so that the plain render takes one lane at a time and the vector kernels a
    register's width of lanes, and offers the same operations:
        beginBlock (block)       its constants for the block, from the block values, the record and the voices' notes;
        startVoice (voice, note) a note starts on the voice, with what NoteStart gives;
        reset (voice)            the voice is free again;
    and its per-sample steps over a `Maths` policy, which VoiceChain.h calls in their order. A unit reads nothing of
    another's state but the voice core's notes at the start of a block: what one step gives the next passes through
    the chain. Includes nothing with code: the kernels of every instruction set share it.

    A new feature of the voice is a unit of this shape: a member below and a line in forEach, its steps called in
    their place in VoiceChain.h, and, where a note draws values for it, fields of NoteDraws drawn after all the
    others in drawNote, so that every earlier draw, and with it every existing sound, stays where it was. */

/** What the units make their block constants from. */
struct VoiceBlock
{
    const BlockValues& values;
    const PresetRecord& record;
    const VoiceCore& voices;
};

struct VoiceUnits
{
    VoiceCore core;
    VoiceAmplitude amplitude;
    VoiceDrift drift;
    UnisonOscillator oscillators;
    VoiceFilter filter;
    ToneLayers layers;
    VoiceOutput output;

    /** Visits every unit in the order above, the core first. */
    template <typename Visit>
    void forEach (Visit&& visit)
    {
        visit (core);
        visit (amplitude);
        visit (drift);
        visit (oscillators);
        visit (filter);
        visit (layers);
        visit (output);
    }

    void beginBlock (const BlockValues&, const PresetRecord&) noexcept;
    void startVoice (int voice, const NoteStart&) noexcept;
    void release (int voice) noexcept           { amplitude.release (voice); }
    void reset (int voice) noexcept;
};
