/*  Writes the numbers the golden-render test compares with (tests/engine/GoldenRenders.bin):
        veylith_make_golden_renders tests/engine/GoldenRenders.bin
    or prints a digest of every sample of every case on every render this CPU runs, to hold a change of the engine's
    code to the same bits (tools/compare-digests.sh compares them with those of another commit):
        veylith_make_golden_renders --digests [shard count]
    (with a shard and a count, only the cases whose place in the table leaves that remainder by the count, so that
    several processes can share the work)

    How the numbers are made: every case of tests/engine/GoldenRenderCases.h is played through a fresh processor
    (MIDI, voices, master stage, effects and output gain) on the vector render this CPU runs best, with the noise and
    sparkle streams seeded with their start values at each engine reset and engineRandom with the record's seed,
    and summarised there: the peak, a held and a release excerpt and the RMS of every level window (512 frames and
    10 ms for the phrase's cases, 64 frames and 50 ms for the factory sounds).

    The stored numbers pin the sound as it was when they were made. Regenerate them only for a deliberate change
    of the sound, after checking the new sound on its own merits: when the test fails after any other change, it
    has found a fault, not stale data. */

#include "GoldenRenderCases.h"

#include <cinttypes>
#include <cstdio>
#include <iostream>

namespace
{
    const char* kernelKey (RenderKernels::Kernel kernel)
    {
        using K = RenderKernels::Kernel;

        switch (kernel)
        {
            case K::avx512:     return "avx512";
            case K::avx2:       return "avx2";
            case K::avx2Pairs:  return "avx2Pairs";
            case K::baseline:   return "sse2";
            case K::plain:      return "plain";
            case K::best:       break;
        }

        return "best";
    }

    /** One line per case, render and setting: the case's name, where it was played (its own sample rate and block
        size, then 48 and 96 kHz in blocks of 37, which end blocks and stretches in the middle of control periods),
        the render and the digest of its samples. */
    int printDigests (int shard, int shards)
    {
        int lines = 0;
        const auto& cases = GoldenRenders::cases();

        for (size_t i = (size_t) shard; i < cases.size(); i += (size_t) shards)
        {
            auto c = cases[i];

            using Setting = std::pair<double, int>;

            for (const auto& setting : { Setting { c.sampleRate, c.blockSize }, Setting { 48000.0, 37 }, Setting { 96000.0, 37 } })
            {
                c.sampleRate = setting.first;
                c.blockSize = setting.second;

                for (const auto kernel : RenderKernels::everyRender())
                {
                    std::printf ("%s %.0f/%d %s %016" PRIx64 "\n", c.name.c_str(), c.sampleRate, c.blockSize, kernelKey (kernel),
                                 (std::uint64_t) GoldenRenders::digest (GoldenRenders::render (c, kernel)));
                    std::fflush (stdout);
                    ++lines;
                }
            }
        }

        std::fprintf (stderr, "%d digests\n", lines);
        return 0;
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc >= 2 && juce::String (argv[1]) == "--digests")
    {
        const auto shard = argc == 4 ? juce::String (argv[2]).getIntValue() : 0;
        const auto shards = argc == 4 ? juce::String (argv[3]).getIntValue() : 1;

        if ((argc != 2 && argc != 4) || shards < 1 || shard < 0 || shard >= shards)
        {
            std::cerr << "usage: veylith_make_golden_renders --digests [shard count], 0 <= shard < count\n";
            return 2;
        }

        return printDigests (shard, shards);
    }

    if (argc != 2)
    {
        std::cerr << "usage: veylith_make_golden_renders <output .bin> | --digests [shard count]\n";
        return 2;
    }

    std::cout << "Rendering on the " << RenderKernels::name (RenderKernels::Kernel::best) << " kernel\n";

    std::vector<GoldenRenders::Stored> entries;

    for (const auto& c : GoldenRenders::cases())
    {
        auto values = GoldenRenders::summarise (c, GoldenRenders::render (c));
        std::cout << c.name << ": peak " << values.front() << ", " << values.size() << " values\n";
        entries.push_back ({ c.name, std::move (values) });
    }

    const juce::File target (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto data = GoldenRenders::encode (entries);

    // replaceWithData writes a temporary file and moves it over the target, so a failed run leaves the old one.
    if (! target.replaceWithData (data.getData(), data.getSize()))
    {
        std::cerr << "could not write " << target.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "Wrote " << target.getFullPathName() << " (" << target.getSize() << " bytes)\n";
    return 0;
}
