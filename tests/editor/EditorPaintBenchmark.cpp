// Cost of an open editor: a full offscreen paint at the design size and at the largest size, and one frame
// of the centre visual. Run by hand: ./veylith_editor_benchmark
#include "TestSupport.h"
#include "VeylithAudioProcessor.h"
#include "VeylithAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

int main (int argc, char** argv)
{
    TemporaryHome::pointHomeAtFreshFolder();
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
