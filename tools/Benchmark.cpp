// Renders the engine offline at 48 kHz in 512-sample blocks with 16 held notes and reports the CPU seconds
// spent per second of audio (the "cpu_per_audio_second" counter; below 1 is faster than real time).
#include "SynthEngine.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    PresetRecord freshRecord()
    {
        return {};
    }

    /** Everything at its most expensive: 16 unison lanes of the blend wave on both banks, every layer,
        full noise and breath, the ladder, sparkle at 1 and motion at full. */
    PresetRecord worstCaseRecord()
    {
        PresetRecord r;
        r.unisonVoices = 16;
        r.waveType = 0;
        r.osc2WaveType = 0;
        r.veylith = r.drift = r.motion = r.air = r.warmth = r.glowAmount = r.sparkleAmount = 1.0f;
        r.auraAmount = r.harmonicGlowAmount = r.airTextureAmount = 1.0f;
        r.whiteNoiseMix = 0.09f;
        r.pinkNoiseMix = 0.12f;
        r.filterModel = 1;
        r.slowDriftAmount = 1.0f;
        r.lfo2Enabled = true;
        r.lfo1Target = r.lfo2Target = 15;
        r.pwmEnabled = true;
        sanitise (r);
        return r;
    }

    void renderHeldChord (benchmark::State& state, const PresetRecord& record, RenderKernels::Kernel kernel)
    {
        juce::ScopedNoDenormals noDenormals;   // as the plug-in's processBlock renders
        const ParameterValues noParameters;   // every read falls back to the record
        SynthEngine engine (noParameters);
        engine.prepare (sampleRate, blockSize, 2);
        engine.setPreset (record);
        engine.setRenderKernel (kernel);

        juce::MidiBuffer notes;

        for (int i = 0; i < numVoices; ++i)
            notes.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * i, (juce::uint8) 100), 0);

        juce::AudioBuffer<float> buffer (2, blockSize);
        const juce::MidiBuffer none;
        engine.process (buffer, notes);

        // Past the attack, so every voice renders at its steady-state cost.
        for (int i = 0; i < (int) (2.0 * sampleRate) / blockSize; ++i)
            engine.process (buffer, none);

        for (auto _ : state)
        {
            engine.process (buffer, none);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        state.counters["cpu_per_audio_second"] = benchmark::Counter ((double) blockSize / sampleRate,
                                                                     benchmark::Counter::kIsIterationInvariantRate
                                                                         | benchmark::Counter::kInvert);
        state.SetLabel (RenderKernels::name (kernel));
    }

    void registerCase (const char* name, PresetRecord (*makeRecord)(), RenderKernels::Kernel kernel)
    {
        benchmark::RegisterBenchmark (name, [makeRecord, kernel] (benchmark::State& state)
        {
            renderHeldChord (state, makeRecord(), kernel);
        })->Unit (benchmark::kMillisecond)->MinTime (2.0);
    }
}

int main (int argc, char** argv)
{
    using Kernel = RenderKernels::Kernel;

    registerCase ("FreshRecord16Notes", freshRecord, Kernel::best);
    registerCase ("WorstCase16Notes", worstCaseRecord, Kernel::best);
    registerCase ("FreshRecord16Notes/baseline", freshRecord, Kernel::baseline);
    registerCase ("WorstCase16Notes/baseline", worstCaseRecord, Kernel::baseline);
    registerCase ("WorstCase16Notes/plain", worstCaseRecord, Kernel::plain);

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
