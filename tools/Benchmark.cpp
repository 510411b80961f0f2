// Renders the engine offline at 48 kHz in 512-sample blocks with 16 held notes and reports the CPU seconds
// spent per second of audio (the "cpu_per_audio_second" counter; below 1 is faster than real time), for two
// records on each render and for factory sounds played through the processor. Each label names the kernel that
// ran (a kernel this CPU lacks falls back to a narrower one, and the label says which).
// Also times the scan of a user preset folder of 5,000 files that all changed since the scan before, and the opening
// of a plug-in instance with 3,000 user presets: the first of a process, and the later ones.
#include "FactoryPresets.h"
#include "PresetXml.h"
#include "SynthEngine.h"
#include "TestSupport.h"
#include "UntrustedXml.h"
#include "UserPresetFolder.h"
#include "VeylithAudioProcessor.h"
#include "WorstCaseRecord.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include <unistd.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    PresetRecord freshRecord()
    {
        return {};
    }

    /** Holds a 16-note chord past its attack, so that every voice renders at its steady-state cost, then times
        one block at a time through `process`. */
    template <typename Process>
    void timeHeldChord (benchmark::State& state, Process&& process)
    {
        juce::MidiBuffer notes;

        for (int i = 0; i < numVoices; ++i)
            notes.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * i, (juce::uint8) 100), 0);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer none;
        process (buffer, notes);

        for (int i = 0; i < (int) (2.0 * sampleRate) / blockSize; ++i)
            process (buffer, none);

        for (auto _ : state)
        {
            process (buffer, none);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        state.counters["cpu_per_audio_second"] = benchmark::Counter ((double) blockSize / sampleRate,
                                                                     benchmark::Counter::kIsIterationInvariantRate
                                                                         | benchmark::Counter::kInvert);
    }

    void renderHeldChord (benchmark::State& state, const PresetRecord& record, RenderKernels::Kernel kernel)
    {
        juce::ScopedNoDenormals noDenormals;   // as the plug-in's processBlock renders
        const ParameterValues noParameters;   // every read falls back to the record
        SynthEngine engine (noParameters);
        engine.prepare (sampleRate, blockSize, 2);
        engine.setPreset (record);
        engine.setRenderKernel (kernel);

        timeHeldChord (state, [&engine] (auto& buffer, auto& midi) { engine.process (buffer, midi); });
        state.SetLabel (RenderKernels::name (kernel));
    }

    /** A factory sound as a host plays it: chosen through the processor, so that the engine reads the sound's
        own parameter values, and rendered through processBlock. */
    void renderFactoryPreset (benchmark::State& state, const juce::String& name, RenderKernels::Kernel kernel)
    {
        VeylithAudioProcessor processor;
        const auto presets = makeFactoryPresets();
        const auto* preset = std::find_if (presets.begin(), presets.end(), [&name] (const auto& p) { return p.name == name; });

        if (preset == presets.end())
        {
            state.SkipWithError ("no factory preset of that name");
            return;
        }

        processor.applyPreset (*preset);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.getEngine().setRenderKernel (kernel);

        timeHeldChord (state, [&processor] (auto& buffer, auto& midi) { processor.processBlock (buffer, midi); });
        state.SetLabel (RenderKernels::name (kernel));
    }

    /** A folder of preset files as the plug-in writes them (the factory sounds under numbered names), and as many
        more that only look like presets: another root element, cut short, or not XML at all. */
    class PresetFolder
    {
    public:
        PresetFolder (const juce::File& where, int numPresets, bool withJunk)
            : folder (where)
        {
            folder.createDirectory();
            const auto factory = makeFactoryPresets();
            juce::String valid;

            for (int i = 0; i < numPresets; ++i)
            {
                auto record = factory[i % factory.size()];
                record.name = "Bench Preset " + juce::String (i).paddedLeft ('0', 4);

                juce::MemoryOutputStream text;
                presetToXml (record)->writeTo (text);
                valid = text.toString();
                write (record.name, valid);
            }

            if (withJunk)
            {
                const juce::String junk[] = { valid.replace ("VEYLITH_PRESET", "OTHER_PRESET"),
                                              valid.substring (0, valid.length() / 2),
                                              juce::String::repeatedString ("not a preset ", 200) };

                for (int i = 0; i < numPresets; ++i)
                    write ("Junk " + juce::String (i).paddedLeft ('0', 4), junk[i % 3]);
            }

            dateEveryFile();
        }

        ~PresetFolder()   { folder.deleteRecursively(); }

        const juce::File& get() const noexcept   { return folder; }

        /** Gives every file a modification time it has not had, long ago as a user's presets mostly are, so that
            nothing an earlier scan read of them is current. */
        void dateEveryFile()
        {
            dated = dated + juce::RelativeTime::seconds (1);

            for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
                file.setLastModificationTime (dated);
        }

    private:
        // Written plainly: the plug-in's safe replacement syncs every file to disk, which only slows the set-up. The
        // path goes as UTF-8, which a home with a non-ASCII name needs on Windows.
        void write (const juce::String& name, const juce::String& text) const
        {
            const auto path = folder.getChildFile (name + ".vypreset").getFullPathName();
            std::ofstream (std::filesystem::u8path (path.toStdString()), std::ios::binary) << text.toStdString();
        }

        juce::File folder;
        juce::Time dated = juce::Time::getCurrentTime() - juce::RelativeTime::days (1);
    };

    juce::File scratchFolder()
    {
        return juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getNonexistentChildFile ("veylith-benchmark-" + juce::String ((int) getpid()), {}, false);
    }

    constexpr int numScannedPresets = 5000;

    /** Scans a folder whose every file changed since the scan before, as the first instance of a process does. */
    void scanPresetFolder (benchmark::State& state, bool withJunk)
    {
        PresetFolder folder (scratchFolder(), numScannedPresets, withJunk);

        for (auto _ : state)
        {
            state.PauseTiming();
            folder.dateEveryFile();
            state.ResumeTiming();

            const auto presets = UserPresetFolder::scan (folder.get());

            if (presets.size() != numScannedPresets)
                state.SkipWithError ("the scan did not read every preset");

            benchmark::DoNotOptimize (presets.getRawDataPointer());
        }

        state.counters["files_per_second"] = benchmark::Counter ((withJunk ? 2.0 : 1.0) * numScannedPresets,
                                                                 benchmark::Counter::kIsIterationInvariantRate);
    }

    /** Opens plug-in instances, one at a time, in a home whose user preset folder holds 3,000 presets. As the first
        instance of a process, each finds every file changed since the instance before it; as a later one, each
        finds the folder as the instance before it left it. */
    void openInstance (benchmark::State& state, bool first)
    {
        constexpr int numUserPresets = 3000;
        const TemporaryHome home;
        PresetFolder folder (UserPresetFolder::getPath(), numUserPresets, false);
        std::optional<VeylithAudioProcessor> processor;
        processor.emplace();   // the later instances' earlier one

        for (auto _ : state)
        {
            state.PauseTiming();
            processor.reset();

            if (first)
                folder.dateEveryFile();

            state.ResumeTiming();
            processor.emplace();
        }

        if (processor->getNumPresets() != processor->getNumFactoryPresets() + numUserPresets)
            state.SkipWithError ("the instance did not list every user preset");
    }

    // The check every preset file and state block passes before it is parsed, on one preset's text.
    void refusalScan (benchmark::State& state)
    {
        auto record = makeFactoryPresets()[7];
        juce::MemoryOutputStream text;
        presetToXml (record)->writeTo (text);
        const auto document = text.toString();

        for (auto _ : state)
            benchmark::DoNotOptimize (findReasonToRefuseXml (document));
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

    // The instances opened here list a temporary folder's presets, never the user's own.
    const TemporaryHome home;

    registerCase ("FreshRecord16Notes", freshRecord, Kernel::best);
    registerCase ("WorstCase16Notes", worstCaseRecord, Kernel::best);
    registerCase ("FreshRecord16Notes/avx2", freshRecord, Kernel::avx2);
    registerCase ("WorstCase16Notes/avx2", worstCaseRecord, Kernel::avx2);
    registerCase ("FreshRecord16Notes/baseline", freshRecord, Kernel::baseline);
    registerCase ("WorstCase16Notes/baseline", worstCaseRecord, Kernel::baseline);
    registerCase ("WorstCase16Notes/plain", worstCaseRecord, Kernel::plain);

    // The factory sounds at the middle and the two ends of the range of cost, as measured over all 64 of them
    // (VEYLITH_ALL_FACTORY_PRESETS=1 times every one).
    juce::StringArray factoryCases { "Midnight Glass", "Cloud Memory", "Panorama Drift", "Warm Gravity" };

    if (juce::SystemStats::getEnvironmentVariable ("VEYLITH_ALL_FACTORY_PRESETS", {}).isNotEmpty())
    {
        factoryCases.clear();

        for (const auto& preset : makeFactoryPresets())
            factoryCases.add (preset.name);
    }

    // Each on the widest kernel, then forced onto AVX2 (the figure of a CPU without AVX-512).
    for (const auto& [suffix, kernel] : { std::pair { "", Kernel::best }, std::pair { "/avx2", Kernel::avx2 } })
        for (const auto& name : factoryCases)
            benchmark::RegisterBenchmark (("Factory/" + name.replaceCharacter (' ', '_') + suffix).toRawUTF8(),
                                          [name, kernel = kernel] (benchmark::State& state) { renderFactoryPreset (state, name, kernel); })
                ->Unit (benchmark::kMillisecond)->MinTime (2.0);

    benchmark::RegisterBenchmark ("ScanPresetFolder/5000Presets", [] (benchmark::State& state) { scanPresetFolder (state, false); })
        ->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime (2.0);
    benchmark::RegisterBenchmark ("ScanPresetFolder/5000Presets5000Junk", [] (benchmark::State& state) { scanPresetFolder (state, true); })
        ->Unit (benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime (2.0);
    benchmark::RegisterBenchmark ("RefusalScanOfOnePreset", refusalScan)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("OpenInstance/3000UserPresets/First", [] (benchmark::State& state) { openInstance (state, true); })
        ->Unit (benchmark::kMillisecond)->MinTime (2.0);
    benchmark::RegisterBenchmark ("OpenInstance/3000UserPresets/Later", [] (benchmark::State& state) { openInstance (state, false); })
        ->Unit (benchmark::kMillisecond)->MinTime (2.0);

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
