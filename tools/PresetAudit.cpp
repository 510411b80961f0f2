/*  Renders sounds through the real processor for one fixed phrase (AuditRender.h) and prints what they sound like
    in numbers, so the factory set can be balanced and the generators' output judged by measurement.

      veylith_preset_audit [factory index ...]
      veylith_preset_audit --generated [results per category, default 50]

    Factory mode, per preset: peak and RMS in dBFS, spectral centroid, stereo width, attack and tail. The checks that
    follow the table: no preset clipping (peak at or above full scale) or producing NaN/inf, none near silent, RMS
    within 6 dB of the median, Bass Atmospheres' median centroid well below Shimmer Textures', Soft Keys and Dream
    Plucks attacking far faster than Ambient Pads and Cinematic Drones. Presets whose every value is given rather than
    designed (Orbit Motion and the eight Bass Atmospheres) are reported but not held to the level checks.

    Generated mode, per category and in both voicings: Inspire results from fixed seeds and Evolve chains of ten
    steps each, started in turn from the category's eight factory presets and driven by fixed seeds, with the
    category's factory presets alongside for reference. Per group: RMS, centroid and width as median and range, the
    loudest peak, and the shares that clip, are near silent or produce NaN/inf; then every such result, with the
    seed that reproduces its record. Clipping and silence are reported, not failed: they follow from the generators'
    ranges. Any NaN/inf fails.

    The records are exactly reproducible; the figures move a little between runs, because every engine reset seeds
    the noise and sparkle generators from the clock. The exit code is 1 when a check fails. */

#include "AuditRender.h"
#include "EvolveGenerator.h"
#include "FactoryPresets.h"
#include "InspireGenerator.h"
#include "TestSupport.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace
{
    using AuditRender::Measurement;

    //==============================================================================
    struct FactoryResult
    {
        int index = 0;
        juce::String name, category;
        Measurement sound;
    };

    // Orbit Motion and the Bass Atmospheres are given value for value; they are reported but not held to the marks.
    bool isGivenWhole (int index)   { return index == 32 || index >= 56; }

    int auditFactory (const std::vector<int>& indices)
    {
        const auto presets = makeFactoryPresets();
        VeylithAudioProcessor processor;
        processor.setPlayConfigDetails (0, 2, AuditRender::sampleRate, AuditRender::blockSize);

        std::vector<FactoryResult> results;

        std::printf ("%-3s %-20s %-17s %8s %8s %9s %6s %7s %7s\n", "#", "preset", "category", "peak dB", "RMS dB",
                     "centroid", "width", "attack", "tail");

        for (auto index : indices)
        {
            if (index < 0 || index >= presets.size())
                continue;

            const auto& preset = presets.getReference (index);
            const FactoryResult r { index, preset.name, preset.category,
                                    AuditRender::measure (AuditRender::renderPhrase (processor, preset)) };
            const auto& m = r.sound;

            std::printf ("%-3d %-20s %-17s %8.1f %8.1f %8.0fHz %6.2f %6.2fs %5.1fs%s%s\n", index, r.name.toRawUTF8(),
                         r.category.toRawUTF8(), m.peakDb, m.rmsDb, m.centroidHz, m.width, m.attackSeconds,
                         m.tailSeconds, m.tailOutlastsRender ? "+" : "", m.isNonFinite() ? "  NaN/inf" : "");
            std::fflush (stdout);
            results.push_back (r);
        }

        // The checks.
        bool allPassed = true;
        const auto report = [&allPassed] (bool passed, const juce::String& what)
        {
            allPassed = allPassed && passed;
            std::printf ("%s  %s\n", passed ? "ok  " : "FAIL", what.toRawUTF8());
        };

        // A miss by a preset that is given whole is noted, not failed: its values are not ours to change.
        const auto miss = [&report] (const FactoryResult& r, const juce::String& what)
        {
            if (isGivenWhole (r.index))
                std::printf ("note  %s: %s (given whole)\n", r.name.toRawUTF8(), what.toRawUTF8());
            else
                report (false, r.name + ": " + what);
        };

        std::vector<double> loudness;
        std::map<juce::String, std::vector<double>> centroids, attacks;

        for (const auto& r : results)
        {
            loudness.push_back (r.sound.rmsDb);
            centroids[r.category].push_back (r.sound.centroidHz);
            attacks[r.category].push_back (r.sound.attackSeconds);
        }

        const auto medianRms = AuditRender::median (loudness);
        std::printf ("\nmedian RMS %.1f dBFS\n", medianRms);

        for (const auto& r : results)
        {
            const auto& m = r.sound;

            if (m.isNonFinite())
            {
                report (false, r.name + ": " + juce::String (m.nonFiniteSamples) + " NaN/inf samples");
                continue;
            }

            if (m.clips())
                miss (r, "peak " + juce::String (m.peakDb, 1) + " dBFS");

            if (m.isNearSilent())
                miss (r, "near silent");
            else if (std::abs (m.rmsDb - medianRms) > 6.0)
                miss (r, "RMS " + juce::String (m.rmsDb - medianRms, 1) + " dB from the median");
        }

        if (results.size() == (size_t) numFactoryPresets)
        {
            const auto bassCentroid = AuditRender::median (centroids["Bass Atmospheres"]);
            const auto shimmerCentroid = AuditRender::median (centroids["Shimmer Textures"]);
            report (bassCentroid > 0.0 && bassCentroid < 0.5 * shimmerCentroid,
                    "median centroid: Bass Atmospheres " + juce::String (bassCentroid, 0) + " Hz, Shimmer Textures "
                        + juce::String (shimmerCentroid, 0) + " Hz");

            const auto fastest = std::max (AuditRender::median (attacks["Soft Keys"]), AuditRender::median (attacks["Dream Plucks"]));
            const auto slowest = std::min (AuditRender::median (attacks["Ambient Pads"]), AuditRender::median (attacks["Cinematic Drones"]));
            report (fastest > 0.0 && fastest < 0.25 * slowest,
                    "median attack: Soft Keys/Dream Plucks up to " + juce::String (fastest, 2) + " s, Ambient Pads/Cinematic Drones from "
                        + juce::String (slowest, 2) + " s");
        }

        return allPassed ? 0 : 1;
    }

    //==============================================================================
    enum class Source { factory, inspire, evolve };

    constexpr const char* sourceNames[] = { "factory", "Inspire", "Evolve" };
    constexpr int evolveSteps = 10;
    constexpr int presetsPerCategory = numFactoryPresets / (int) PresetCategories::factory.size();
    constexpr int audioWorkers = 4;   // the machine is shared; four renders at a time are plenty

    /** One sound to make and render. Everything that decides it is here, so each can be reproduced alone. */
    struct GeneratedJob
    {
        int category = 0;
        Source source = Source::factory;
        bool quenraOn = false;
        int number = 0;             // factory preset, Inspire result or Evolve chain within the category
        juce::int64 seed = 0;       // the Inspire seed, or the seed of the chain's generator
        Measurement sound;
    };

    const char* voicingName (bool quenraOn)   { return quenraOn ? "Quenra" : "Veylith"; }

    int startPresetIndex (const GeneratedJob& job)
    {
        // Chains take the category's presets in turn, so fifty chains spread over eight presets as 7, 7, 6, ...
        return job.category * presetsPerCategory + job.number % presetsPerCategory;
    }

    PresetRecord makeSound (VeylithAudioProcessor& processor, const GeneratedJob& job,
                            const juce::Array<PresetRecord>& factory)
    {
        int variantCounter = 1;

        switch (job.source)
        {
            case Source::factory:
                return factory[startPresetIndex (job)];

            case Source::inspire:
                return generateInspiredPreset (PresetCategories::factory[(size_t) job.category], job.seed, variantCounter,
                                               job.quenraOn);

            case Source::evolve:
            {
                // The road of a user pressing EVOLVE ten times: capture what is playing, vary it, apply the result.
                juce::Random random (job.seed);
                auto record = factory[startPresetIndex (job)];

                for (int step = 0; step < evolveSteps; ++step)
                {
                    processor.applyPreset (record);
                    record = generateEvolvedPreset (processor.captureCurrentPreset(),
                                                    processor.getCurrentPresetCategory(), random, variantCounter,
                                                    job.quenraOn);
                }

                return record;
            }
        }

        return {};
    }

    /** Fixed seeds, drawn from one generator so that neighbouring results share no early draws. The seeds of an
        Inspire result have the form the real ones have: whole milliseconds with a 32-bit draw above them. */
    std::vector<GeneratedJob> makeGeneratedJobs (int resultsPerCategory)
    {
        juce::Random seeds (0x5eed1e57);
        std::vector<GeneratedJob> jobs;

        for (int category = 0; category < (int) PresetCategories::factory.size(); ++category)
        {
            for (int n = 0; n < presetsPerCategory; ++n)
                jobs.push_back ({ category, Source::factory, false, n, 0, {} });

            for (int n = 0; n < resultsPerCategory; ++n)
                jobs.push_back ({ category, Source::inspire, false, n,
                                  makeInspireSeed ((double) seeds.nextInt (0x7fffffff), seeds.nextInt()), {} });

            for (int n = 0; n < resultsPerCategory; ++n)
                jobs.push_back ({ category, Source::evolve, false, n, seeds.nextInt64(), {} });
        }

        // The same sounds again in the Quenra voicing, so the two voicings compare seed for seed.
        const auto numVeylith = jobs.size();

        for (size_t i = 0; i < numVeylith; ++i)
        {
            auto quenra = jobs[i];
            quenra.quenraOn = true;
            jobs.push_back (quenra);
        }

        return jobs;
    }

    /** Renders every job, several at a time, each worker on a processor of its own. */
    void renderGeneratedJobs (std::vector<GeneratedJob>& jobs)
    {
        const auto factory = makeFactoryPresets();
        const auto numWorkers = (int) std::clamp (std::thread::hardware_concurrency(), 1u, (unsigned) audioWorkers);

        std::vector<std::unique_ptr<VeylithAudioProcessor>> processors;

        for (int w = 0; w < numWorkers; ++w)
        {
            processors.push_back (std::make_unique<VeylithAudioProcessor>());
            processors.back()->setPlayConfigDetails (0, 2, AuditRender::sampleRate, AuditRender::blockSize);
        }

        std::atomic<size_t> nextJob { 0 };
        std::atomic<size_t> finished { 0 };
        std::vector<std::thread> workers;

        for (auto& processor : processors)
            workers.emplace_back ([&jobs, &factory, &nextJob, &finished, &processor]
            {
                for (auto j = nextJob++; j < jobs.size(); j = nextJob++)
                {
                    auto& job = jobs[j];
                    processor->setBoolParameter (Param::quenraMode, job.quenraOn);
                    const auto sound = makeSound (*processor, job, factory);
                    job.sound = AuditRender::measure (AuditRender::renderPhrase (*processor, sound));

                    if (const auto done = ++finished; done % 100 == 0)
                        std::fprintf (stderr, "rendered %zu of %zu\n", done, jobs.size());
                }
            });

        for (auto& worker : workers)
            worker.join();
    }

    juce::String describe (const GeneratedJob& job, const juce::Array<PresetRecord>& factory)
    {
        const auto where = juce::String (PresetCategories::factory[(size_t) job.category]) + ", " + voicingName (job.quenraOn) + ": ";

        switch (job.source)
        {
            case Source::factory:  return where + factory[startPresetIndex (job)].name;
            case Source::inspire:  return where + "Inspire #" + juce::String (job.number) + " (seed " + juce::String (job.seed) + ")";
            case Source::evolve:   return where + "Evolve chain #" + juce::String (job.number) + " from "
                                          + factory[startPresetIndex (job)].name + " (seed " + juce::String (job.seed) + ")";
        }

        return where;
    }

    double percentOf (size_t count, size_t total)
    {
        return total > 0 ? 100.0 * (double) count / (double) total : 0.0;
    }

    /** One row of the generated table: a category's results from one source in one voicing. */
    void printGroup (const juce::String& label, const std::vector<const GeneratedJob*>& group)
    {
        std::vector<double> rms, centroid, width;
        double loudestPeak = 0.0;
        size_t clipping = 0, silent = 0, nonFinite = 0;

        for (auto* job : group)
        {
            const auto& m = job->sound;

            if (m.isNonFinite())
            {
                ++nonFinite;
                continue;
            }

            rms.push_back (m.rmsDb);
            centroid.push_back (m.centroidHz);
            width.push_back (m.width);
            loudestPeak = std::max (loudestPeak, m.peak);
            clipping += m.clips() ? 1u : 0u;
            silent += m.isNearSilent() ? 1u : 0u;
        }

        const auto spread = [] (const std::vector<double>& v, const char* format)
        {
            if (v.empty())
                return juce::String ("-");

            const auto [lo, hi] = std::minmax_element (v.begin(), v.end());
            char text[64];
            std::snprintf (text, sizeof (text), format, AuditRender::median (v), *lo, *hi);
            return juce::String (text);
        };

        std::printf ("%-35s %3zu  %-20s %-20s %-17s %6.1f %4.0f%% %5.0f%% %4zu\n", label.toRawUTF8(), group.size(),
                     spread (rms, "%5.1f [%5.1f,%5.1f]").toRawUTF8(), spread (centroid, "%4.0f [%4.0f,%5.0f]").toRawUTF8(),
                     spread (width, "%4.2f [%4.2f,%4.2f]").toRawUTF8(), 20.0 * std::log10 (std::max (loudestPeak, 1.0e-10)),
                     percentOf (clipping, group.size()), percentOf (silent, group.size()), nonFinite);
    }

    int auditGenerated (int resultsPerCategory)
    {
        auto jobs = makeGeneratedJobs (resultsPerCategory);
        renderGeneratedJobs (jobs);

        const auto factory = makeFactoryPresets();
        const auto inGroup = [&jobs] (auto&& belongs)
        {
            std::vector<const GeneratedJob*> group;

            for (auto& job : jobs)
                if (belongs (job))
                    group.push_back (&job);

            return group;
        };

        std::printf ("Phrase as in factory mode; clip: peak >= 1.0 (0 dBFS) at the default output; near silent: loudest 10 ms "
                     "below %.0f dBFS.\n%d Inspire results and %d Evolve chains of %d steps per category and voicing.\n\n",
                     AuditRender::nearSilentDb, resultsPerCategory, resultsPerCategory, evolveSteps);
        std::printf ("%-35s %3s  %-20s %-20s %-17s %6s %5s %6s %4s\n", "category, voicing, source", "n",
                     "RMS dBFS med [range]", "centroid Hz med [range]", "width med [range]", "max pk", "clip", "silent", "NaN");

        for (int category = 0; category < (int) PresetCategories::factory.size(); ++category)
        {
            for (auto quenraOn : { false, true })
                for (auto source : { Source::factory, Source::inspire, Source::evolve })
                    printGroup (juce::String (PresetCategories::factory[(size_t) category]).paddedRight (' ', 17)
                                    + juce::String (voicingName (quenraOn)).paddedRight (' ', 8) + sourceNames[(int) source],
                                inGroup ([=] (const GeneratedJob& j)
                                         { return j.category == category && j.quenraOn == quenraOn && j.source == source; }));

            std::printf ("\n");
        }

        for (auto quenraOn : { false, true })
            for (auto source : { Source::inspire, Source::evolve })
                printGroup (juce::String ("all categories").paddedRight (' ', 17)
                                + juce::String (voicingName (quenraOn)).paddedRight (' ', 8) + sourceNames[(int) source],
                            inGroup ([=] (const GeneratedJob& j) { return j.quenraOn == quenraOn && j.source == source; }));

        std::printf ("\nResults that clip, are near silent or produce NaN/inf:\n");
        size_t nonFinite = 0;

        for (auto& job : jobs)
        {
            const auto& m = job.sound;

            if (m.isNonFinite())
            {
                ++nonFinite;
                std::printf ("  %s: %d NaN/inf samples\n", describe (job, factory).toRawUTF8(), m.nonFiniteSamples);
            }
            else if (m.clips() || m.isNearSilent())
            {
                std::printf ("  %s: peak %+.1f dBFS, loudest 10 ms %.1f dBFS, RMS %.1f dBFS%s%s\n",
                             describe (job, factory).toRawUTF8(), m.peakDb, m.loudestDb, m.rmsDb,
                             m.clips() ? ", clips" : "", m.isNearSilent() ? ", near silent" : "");
            }
        }

        std::printf ("%s  no generated or factory sound produces NaN/inf (%zu of %zu do)\n",
                     nonFinite == 0 ? "ok  " : "FAIL", nonFinite, jobs.size());
        return nonFinite == 0 ? 0 : 1;
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    // The processor reads and writes its user folder; keep the real one out of an audit.
    const TemporaryHome temporaryHome;

    if (argc > 1 && juce::String (argv[1]) == "--generated")
        return auditGenerated (argc > 2 ? std::max (1, juce::String (argv[2]).getIntValue()) : 50);

    std::vector<int> indices;

    for (int a = 1; a < argc; ++a)
        indices.push_back (juce::String (argv[a]).getIntValue());

    if (indices.empty())
        for (int i = 0; i < numFactoryPresets; ++i)
            indices.push_back (i);

    return auditFactory (indices);
}
