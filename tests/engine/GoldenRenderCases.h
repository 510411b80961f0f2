#pragma once

#include "FactoryPresets.h"
#include "TestSupport.h"
#include "VeylithAudioProcessor.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

/*  The golden renders: short phrases played through the whole processor (MIDI, voices, master stage, effects
    and output gain, on the vector render the plug-in ships) with every random stream fixed, and the numbers
    kept of each: its peak, two stretches of samples (one while the notes are held, one in their release) and
    the RMS level of each short window of both channels. The table is shared by the test that compares a render with
    the stored numbers (GoldenRenderTests.cpp) and by the tool that stores them (tools/MakeGoldenRenders.cpp).

    Every macro of the phrase stands away from 0.5, where its bipolar terms vanish, and the velocity amounts
    and key tracking are on, so that a term turned the wrong way changes the sound of every case. Beside the
    phrase's cases, each factory sound plays the chord with its own settings, so every value a shipped sound
    gives a setting is heard; their numbers are shorter, to keep the stored file small. */
namespace GoldenRenders
{
    struct Note
    {
        int number, velocity;
        double onSeconds, offSeconds;
    };

    /** Four notes on both sides of middle C at four velocities, held 0.7 s unless told otherwise. */
    inline std::vector<Note> phraseChord (double offSeconds = 0.7)
    {
        return { { 43, 50, 0.0, offSeconds }, { 59, 96, 0.0, offSeconds }, { 67, 127, 0.0, offSeconds },
                 { 74, 70, 0.0, offSeconds } };
    }

    /** Sixteen notes in the first block, then two more that take the oldest voices. */
    inline std::vector<Note> stealingChord()
    {
        std::vector<Note> notes;

        for (int i = 0; i < 16; ++i)
            notes.push_back ({ 36 + 3 * i, 40 + 5 * i, 0.0, 0.7 });

        notes.push_back ({ 50, 110, 0.25, 0.7 });
        notes.push_back ({ 85, 64, 0.25, 0.7 });
        return notes;
    }

    /** How long a case plays and what is kept of it: two excerpts (one while the notes are held, one in their
        release) and the RMS level of each window. */
    struct Span
    {
        double renderSeconds, heldExcerptSeconds, releaseExcerptSeconds;
        int excerptFrames;
        double levelWindowSeconds;
    };

    constexpr Span phraseSpan { 1.2, 0.3, 0.85, 512, 0.01 };

    // The slow factory pads take seconds to bloom, so their chord is held longer and its excerpts come later.
    constexpr double factoryChordSeconds = 2.0;
    constexpr Span factorySpan { 2.6, 1.6, 2.3, 64, 0.05 };

    struct Case
    {
        std::string name;                           // an identifier: it names the case's test
        void (*sound) (PresetRecord&);              // what the case changes in the phrase's record
        bool quenraMode = false;
        std::vector<Note> notes = phraseChord();
        double sampleRate = 48000.0;
        int blockSize = 512;
        int factoryIndex = -1;                      // a factory sound, played in place of the phrase's record
        Span span = phraseSpan;
    };

    /** The record every case starts from: the fresh record with its effects off, quick envelope times, every
        macro off centre, half of each velocity amount and key tracking. */
    inline PresetRecord phraseRecord()
    {
        PresetRecord r;
        r.chorus = r.ensemble = r.dimension = r.reverb = false;
        r.delayEnabled = false;
        r.veylith = 0.3f; r.drift = 0.35f; r.tone = 0.6f; r.motion = 0.4f; r.depth = 0.45f;
        r.width = 0.65f; r.space = 0.4f; r.air = 0.35f; r.warmth = 0.4f;
        r.attack = 0.02f; r.decay = 0.4f; r.sustain = 0.7f; r.release = 0.3f;
        r.velocityToAmp = 0.6f;
        r.velocityToFilter = 0.4f;
        r.filterKeyTrack = 0.5f;
        r.seed = 1234;
        return r;
    }

    inline void setMacros (PresetRecord& r, float v, float dr, float t, float m, float de, float w, float sp, float a, float wm)
    {
        r.veylith = v; r.drift = dr; r.tone = t; r.motion = m; r.depth = de; r.width = w; r.space = sp; r.air = a; r.warmth = wm;
    }

    inline std::vector<Case> phraseCases()
    {
        return {
            { "Phrase", [] (PresetRecord&) {} },
            { "ToneDark", [] (PresetRecord& r) { r.tone = 0.1f; } },
            { "ToneBright", [] (PresetRecord& r) { r.tone = 0.9f; } },
            { "WarmthHigh", [] (PresetRecord& r) { r.warmth = 0.9f; } },
            { "VeylithAirAndSparkleHigh", [] (PresetRecord& r)
                { r.veylith = 0.85f; r.air = 0.85f; r.sparkleAmount = 0.9f; r.glowAmount = 0.7f; } },
            { "DriftAndMotionThroughEveryLfoTarget", [] (PresetRecord& r)
                { r.drift = 0.8f; r.motion = 0.9f; r.waveType = 4; r.pwmEnabled = true;
                  r.lfo1Rate = 3.0f; r.lfo1Depth = 0.8f; r.lfo1Target = 15;
                  r.lfo2Enabled = true; r.lfo2Rate = 5.5f; r.lfo2Depth = 0.7f; r.lfo2Target = 15; } },
            { "DepthWidthAndSpaceApart", [] (PresetRecord& r)
                { r.depth = 0.9f; r.width = 0.1f; r.space = 0.85f; r.unisonVoices = 7; } },
            { "LowPass12Resonant", [] (PresetRecord& r) { r.filterSlope = 0; r.resonance = 0.85f; r.cutoff = 1200.0f; } },
            { "BandPass12", [] (PresetRecord& r) { r.filterMode = 1; r.filterSlope = 0; r.cutoff = 1500.0f; r.resonance = 0.6f; } },
            { "BandPass24", [] (PresetRecord& r) { r.filterMode = 1; r.filterSlope = 1; r.cutoff = 1500.0f; r.resonance = 0.6f; } },
            { "HighPass12", [] (PresetRecord& r) { r.filterMode = 2; r.filterSlope = 0; r.cutoff = 900.0f; } },
            { "HighPass24", [] (PresetRecord& r) { r.filterMode = 2; r.filterSlope = 1; r.cutoff = 900.0f; } },
            { "LadderResonant", [] (PresetRecord& r)
                { r.filterModel = 1; r.resonance = 0.9f; r.cutoff = 900.0f; r.filterDrive = 1.2f; } },
            { "FilterBypassed", [] (PresetRecord& r) { r.filterBypass = true; } },
            { "FullKeyTracking", [] (PresetRecord& r) { r.filterKeyTrack = 1.0f; r.cutoff = 500.0f; } },
            { "FullVelocityToAmplitudeAndFilter", [] (PresetRecord& r)
                { r.velocityToAmp = 1.0f; r.velocityToFilter = 1.0f; r.cutoff = 700.0f; } },
            { "SoftClipOffDriven", [] (PresetRecord& r)
                { r.softClipEnabled = false; r.gain = 1.0f; r.veylith = 0.9f; r.depth = 0.95f; r.filterDrive = 1.5f; } },
            { "QuenraClassicSawAndPulse", [] (PresetRecord& r)
                { r.waveType = 3; r.osc2WaveType = 4; r.pwmEnabled = true; r.lfo1Target = 2; r.motion = 0.8f;
                  r.unisonRandomPhaseEnabled = false; r.unisonVoices = 5; }, true },
            { "QuenraClassicSineAndSquareMacrosLow", [] (PresetRecord& r)
                { setMacros (r, 0.2f, 0.3f, 0.25f, 0.15f, 0.3f, 0.2f, 0.35f, 0.25f, 0.3f); r.waveType = 0; r.osc2WaveType = 1; }, true },
            { "QuenraMacrosHighTriangleLadderAndDimension", [] (PresetRecord& r)
                { setMacros (r, 0.8f, 0.75f, 0.7f, 0.85f, 0.8f, 0.9f, 0.8f, 0.75f, 0.7f); r.waveType = 2; r.osc2WaveType = 2;
                  r.filterModel = 1; r.dimension = true; }, true },
            { "ChorusWide", [] (PresetRecord& r) { r.chorus = true; r.chorusAmount = 0.45f; r.width = 0.85f; r.drift = 0.6f; } },
            { "EnsembleAndEcho", [] (PresetRecord& r)
                { r.ensemble = true; r.delayEnabled = true; r.delayTime = 0.18f; r.delayFeedback = 0.5f; r.delayMix = 0.3f; } },
            { "Dimension", [] (PresetRecord& r) { r.dimension = true; r.dimensionAmount = 0.4f; r.space = 0.7f; } },
            { "DimensionAmountLow", [] (PresetRecord& r) { r.dimension = true; r.dimensionAmount = 0.05f; r.space = 0.7f; } },
            { "ReverbWithAirAboveCentre", [] (PresetRecord& r)
                { r.reverb = true; r.reverbAmount = 0.7f; r.air = 0.8f; r.space = 0.75f; r.reverbDamp = 0.3f; } },
            { "SeventeenNotesAndMoreStealVoices", [] (PresetRecord& r) { r.unisonVoices = 2; }, false, stealingChord() },
            { "CharacterWavesAt44100InBlocksOf100", [] (PresetRecord& r)
                { r.waveType = 1; r.osc2WaveType = 3; r.auraCharacter = 2; r.auraAmount = 0.8f;
                  r.harmonicGlowAmount = 0.6f; r.airTextureAmount = 0.7f; }, false, phraseChord(), 44100.0, 100 },
        };
    }

    /** The case of each factory sound, named after it: "Factory" and its words run together. */
    inline std::vector<Case> factoryCases()
    {
        std::vector<Case> factory;

        for (int i = 0; i < numFactoryPresets; ++i)
        {
            Case c { "Factory", [] (PresetRecord&) {}, false, phraseChord (factoryChordSeconds) };

            for (const auto* letter = getFactoryPresetDefinition (i).name; *letter != 0; ++letter)
                if (juce::CharacterFunctions::isLetterOrDigit (*letter))
                    c.name += *letter;

            c.factoryIndex = i;
            c.span = factorySpan;
            factory.push_back (std::move (c));
        }

        return factory;
    }

    inline const std::vector<Case>& cases()
    {
        static const std::vector<Case> table = []
        {
            auto phraseAndFactory = phraseCases();
            const auto factory = factoryCases();
            phraseAndFactory.insert (phraseAndFactory.end(), factory.begin(), factory.end());
            return phraseAndFactory;
        }();

        return table;
    }

    //==============================================================================
    inline int renderFrames (const Case& c)   { return (int) std::lround (c.span.renderSeconds * c.sampleRate); }
    inline int levelWindow (const Case& c)    { return (int) std::lround (c.span.levelWindowSeconds * c.sampleRate); }

    /** A fixed counter: each reset seeds the noise and sparkle streams with their start values. */
    inline juce::uint32 fixedSeedCounter() noexcept   { return 0; }

    struct Rendering
    {
        std::vector<float> left, right;
    };

    /** Plays `notes` on `record` through a fresh processor for `frames` samples, block by block as a host would,
        with every random stream fixed, on the given render. */
    inline Rendering play (const PresetRecord& record, bool quenraMode, const std::vector<Note>& notes, double sampleRate,
                           int blockSize, int frames, RenderKernels::Kernel kernel)
    {
        TemporaryHome home;
        VeylithAudioProcessor processor;
        processor.getEngine().setSeedCounter (fixedSeedCounter);
        processor.getEngine().setRenderKernel (kernel);

        processor.setBoolParameter ("quenraMode", quenraMode);
        processor.applyPreset (record);
        processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        auto sampleOf = [sampleRate] (double seconds) { return (int) std::lround (seconds * sampleRate); };

        Rendering out;
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int start = 0; start < frames; start += blockSize)
        {
            const auto length = juce::jmin (blockSize, frames - start);
            buffer.setSize (2, length, false, false, true);

            juce::MidiBuffer midi;

            for (const auto& note : notes)
            {
                if (const auto on = sampleOf (note.onSeconds); on >= start && on < start + length)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note.number, (juce::uint8) note.velocity), on - start);

                if (const auto off = sampleOf (note.offSeconds); off >= start && off < start + length)
                    midi.addEvent (juce::MidiMessage::noteOff (1, note.number), off - start);
            }

            processor.processBlock (buffer, midi);
            out.left.insert (out.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + length);
            out.right.insert (out.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + length);
        }

        return out;
    }

    /** The record a case plays: the factory sound as the library serves it, or the phrase's record changed. */
    inline PresetRecord recordOf (const Case& c)
    {
        if (c.factoryIndex >= 0)
        {
            static const auto factory = makeFactoryPresets();
            return factory[c.factoryIndex];
        }

        auto record = phraseRecord();
        c.sound (record);
        return record;
    }

    /** Plays the case on the render the plug-in ships unless told otherwise. */
    inline Rendering render (const Case& c, RenderKernels::Kernel kernel = RenderKernels::Kernel::best)
    {
        const auto record = recordOf (c);
        return play (record, c.quenraMode, c.notes, c.sampleRate, c.blockSize, renderFrames (c), kernel);
    }

    /** A 64-bit FNV-1a hash of the bits of every sample, left channel then right: two renderings with the same
        digest are the same bits, which the summary's tolerance cannot tell. */
    inline juce::uint64 digest (const Rendering& r)
    {
        juce::uint64 hash = 0xcbf29ce484222325ull;

        for (const auto* channel : { &r.left, &r.right })
        {
            for (const auto sample : *channel)
            {
                juce::uint32 bits;
                std::memcpy (&bits, &sample, sizeof (bits));

                for (int byte = 0; byte < 4; ++byte)
                    hash = (hash ^ ((bits >> (8 * byte)) & 0xFFu)) * 0x100000001b3ull;
            }
        }

        return hash;
    }

    //==============================================================================
    /** The numbers kept of a rendering, in this order: the peak of both channels; the held excerpt, left then
        right; the release excerpt, left then right; the RMS of each level window, left then right. */
    inline std::vector<float> summarise (const Case& c, const Rendering& r)
    {
        std::vector<float> values;
        float peak = 0.0f;

        for (size_t i = 0; i < r.left.size(); ++i)
            peak = std::max ({ peak, std::abs (r.left[i]), std::abs (r.right[i]) });

        values.push_back (peak);

        for (const auto seconds : { c.span.heldExcerptSeconds, c.span.releaseExcerptSeconds })
        {
            const auto from = (size_t) std::lround (seconds * c.sampleRate);

            for (const auto* channel : { &r.left, &r.right })
                values.insert (values.end(), channel->begin() + (long) from, channel->begin() + (long) from + c.span.excerptFrames);
        }

        const auto window = (size_t) levelWindow (c);

        for (const auto* channel : { &r.left, &r.right })
        {
            for (size_t from = 0; from + window <= channel->size(); from += window)
            {
                double sum = 0.0;

                for (size_t i = from; i < from + window; ++i)
                    sum += (double) (*channel)[i] * (double) (*channel)[i];

                values.push_back ((float) std::sqrt (sum / (double) window));
            }
        }

        return values;
    }

    /** What a value of the summary is, for messages. */
    inline std::string describe (const Case& c, size_t index)
    {
        const auto excerptFrames = (size_t) c.span.excerptFrames;
        const auto excerpts = 4 * excerptFrames;
        const char* channels[] = { "left", "right" };

        if (index == 0)
            return "the peak";

        if (index <= excerpts)
        {
            const auto i = index - 1;
            const auto part = i / (2 * excerptFrames);
            const auto frame = (size_t) std::lround ((part == 0 ? c.span.heldExcerptSeconds : c.span.releaseExcerptSeconds) * c.sampleRate)
                             + i % excerptFrames;
            return std::string (channels[(i / excerptFrames) % 2]) + " sample " + std::to_string (frame);
        }

        const auto i = index - 1 - excerpts;
        const auto windows = (size_t) (renderFrames (c) / levelWindow (c));
        return std::string (channels[i / windows]) + " level of window " + std::to_string (i % windows)
             + " (" + std::to_string (std::lround (c.span.levelWindowSeconds * 1000.0)) + " ms each)";
    }

    //==============================================================================
    /*  The stored file: "VYGR", a format number and the number of cases (little-endian 32-bit), then for each
        case its name's length and bytes, the number of values and the values as 32-bit floats. */
    constexpr char fileTag[4] = { 'V', 'Y', 'G', 'R' };
    constexpr juce::uint32 fileFormat = 1;

    struct Stored
    {
        std::string name;
        std::vector<float> values;
    };

    inline juce::MemoryBlock encode (const std::vector<Stored>& entries)
    {
        juce::MemoryOutputStream out;
        out.write (fileTag, sizeof (fileTag));
        out.writeInt ((int) fileFormat);
        out.writeInt ((int) entries.size());

        for (const auto& e : entries)
        {
            out.writeInt ((int) e.name.size());
            out.write (e.name.data(), e.name.size());
            out.writeInt ((int) e.values.size());

            for (const auto v : e.values)
                out.writeFloat (v);
        }

        return out.getMemoryBlock();
    }

    /** The stored entries, or nothing when the file is missing or not whole. */
    inline std::vector<Stored> decode (const juce::MemoryBlock& data)
    {
        juce::MemoryInputStream in (data, false);
        char tag[4] {};

        if (in.read (tag, 4) != 4 || std::memcmp (tag, fileTag, 4) != 0 || (juce::uint32) in.readInt() != fileFormat)
            return {};

        const auto count = in.readInt();
        std::vector<Stored> entries;

        for (int i = 0; i < count; ++i)
        {
            Stored e;
            const auto nameLength = in.readInt();

            if (nameLength < 0 || nameLength > in.getNumBytesRemaining())
                return {};

            e.name.resize ((size_t) nameLength);
            in.read (e.name.data(), nameLength);

            const auto valueCount = in.readInt();

            if (valueCount < 0 || (juce::int64) valueCount * 4 > in.getNumBytesRemaining())
                return {};

            for (int v = 0; v < valueCount; ++v)
                e.values.push_back (in.readFloat());

            entries.push_back (std::move (e));
        }

        return entries;
    }
}
