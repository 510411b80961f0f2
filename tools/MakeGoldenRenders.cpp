/*  Writes the numbers the golden-render test compares with (tests/engine/GoldenRenders.bin):
        veylith_make_golden_renders tests/engine/GoldenRenders.bin

    How they are made: every case of tests/engine/GoldenRenderCases.h is played through a fresh processor (MIDI,
    voices, master stage, effects and output gain) on the vector render this CPU runs best, with the noise and
    sparkle streams seeded with their start values at each engine reset and engineRandom with the record's seed,
    and summarised there: the peak, a held and a release excerpt and the RMS of every level window (512 frames and
    10 ms for the phrase's cases, 64 frames and 50 ms for the factory sounds).

    The stored numbers pin the sound as it was when they were made. Regenerate them only for a deliberate change
    of the sound, after checking the new sound on its own merits: when the test fails after any other change, it
    has found a fault, not stale data. */

#include "GoldenRenderCases.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: veylith_make_golden_renders <output .bin>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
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
