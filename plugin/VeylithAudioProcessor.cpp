/*
 * Hosts the synth: it owns the parameter state, the engine and the preset handover, and moves
 * sounds between preset records and host parameters. The constructor builds the parameter state,
 * resolves the raw-value pointers from it, loads favourites and user presets, and applies the
 * first preset. applyPreset sanitises a record, makes it current, publishes it for the audio
 * thread and writes each linked parameter as its own host gesture. captureCurrentPreset goes the
 * other way, laying the current parameter values over the current record. Each block first takes
 * any published record, then renders and applies the output level.
 */
#include "VeylithAudioProcessor.h"
#include "VeylithAudioProcessorEditor.h"

VeylithAudioProcessor::VeylithAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterState (*this, nullptr, "Parameters", createParameterLayout()),
      parameterValues (findParameterValues (parameterState))
{
    // Favourites and user presets load before the selection, so the library that index 0 is looked
    // up in is complete.
    loadFavourites();
    scanUserPresets();
    selectPresetByIndex (0);
}

VeylithAudioProcessor::~VeylithAudioProcessor() = default;

//==============================================================================
void VeylithAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The pending record is taken after prepare, so a sound published before playback reaches a
    // prepared engine.
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock, getTotalNumOutputChannels());
    takePendingPreset();
}

void VeylithAudioProcessor::releaseResources()
{
    engine.release();
}

void VeylithAudioProcessor::takePendingPreset() noexcept
{
    // The engine hands its own record to the lambda; handover.take swaps the pending one in and
    // returns true only when it did.
    engine.takePreset ([this] (PresetRecord& record) { return handover.take (record); });
}

void VeylithAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    // Taken before rendering, so a new sound starts at a block boundary.
    takePendingPreset();
    engine.process (buffer, midi);

    if (parameterValues.has (Param::output))
    {
        // A non-finite value from the host plays at the default level, as every other parameter reads its fallback.
        const auto level = parameterValues.get (Param::output, parameterDefault (Param::output));
        // Worked: value 28/39 gives −8 dB, gain about 0.398; value 1 gives +3 dB, value 0 gives
        // −36 dB.
        buffer.applyGain (juce::Decibels::decibelsToGain (outputLevelDecibels (level)));
    }
}

bool VeylithAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    // Only mono or stereo output; the engine is prepared with that channel count.
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* VeylithAudioProcessor::createEditor()
{
    return new VeylithAudioProcessorEditor (*this);
}

//==============================================================================
float VeylithAudioProcessor::getFloatParameter (const juce::String& id, float fallback) const
{
    // getRawParameterValue gives null for an unknown ID, which returns the fallback.
    if (auto* value = parameterState.getRawParameterValue (id))
        return value->load();

    return fallback;
}

bool VeylithAudioProcessor::getBoolParameter (const juce::String& id, bool fallback) const
{
    // Same 0.5 threshold as the bool parameter's default.
    if (auto* value = parameterState.getRawParameterValue (id))
        return value->load() >= 0.5f;

    return fallback;
}

void VeylithAudioProcessor::setFloatParameter (const juce::String& id, float value)
{
    auto* parameter = parameterState.getParameter (id);

    // A non-finite value would pass the clamp and trip the range conversion; there is nothing sensible to set.
    if (parameter == nullptr || isNonFinite (value))
        return;

    const auto& range = parameter->getNormalisableRange();
    // Clamped to 0..1, snapped to the 0.001 step, then normalised; e.g. 1.7 becomes 1.0.
    const auto normalised = range.convertTo0to1 (range.snapToLegalValue (juce::jlimit (0.0f, 1.0f, value)));

    // Each value in its own begin/end pair, so the host records it as a separate change.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

void VeylithAudioProcessor::setBoolParameter (const juce::String& id, bool on)
{
    if (auto* parameter = parameterState.getParameter (id))
    {
        parameter->beginChangeGesture();
        // A bool's normalised value is 0 or 1.
        parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
        parameter->endChangeGesture();
    }
}

juce::ADSR::Parameters VeylithAudioProcessor::getEnvelopeSeconds (const PresetRecord& record) const
{
    // Record times come from the engine's own conversion, so capture and playback agree.
    return engine.getEnvelopeSeconds (record);
}

//==============================================================================
void VeylithAudioProcessor::applyPreset (const PresetRecord& record)
{
    // juce::CriticalSection is re-entrant, so callers already holding presetLock can call this.
    const juce::ScopedLock lock (presetLock);
    PresetRecord sound = record;
    sanitise (sound);

    currentPreset = sound;
    // Marks the sound as outside the library; selectPresetByIndex and makeUserPresetCurrent set
    // the index again after this call.
    currentPresetIndex = -1;
    currentPresetIsFactory = false;
    currentPresetName = sound.name;
    currentPresetCategory = sound.category;

    // The engine resets, reseeds and reloads itself when it takes the record at the next block boundary.
    handover.publish (sound);

    // One gesture per parameter, in the host's order, so the host records each change; output and quenraMode stay.
    for (const auto& parameter : hostParameters())
    {
        switch (parameter.link)
        {
            case RecordLink::value:      setFloatParameter (parameter.id, sound.*parameter.value); break;
            // Record time to parameter through the curve, the inverse of capture's
            // getEnvelopeSeconds.
            case RecordLink::envelope:   setFloatParameter (parameter.id, parameter.toParameter (sound.*parameter.value)); break;
            case RecordLink::flag:       setBoolParameter (parameter.id, sound.*parameter.flag); break;
            case RecordLink::alwaysOff:  setBoolParameter (parameter.id, false); break;
            case RecordLink::none:       break;
        }
    }
}

PresetRecord VeylithAudioProcessor::captureCurrentPreset() const
{
    const juce::ScopedLock lock (presetLock);

    // Every setting without a parameter comes unchanged from the current record.
    PresetRecord sound = currentPreset;
    // An empty current name or category falls back to the record's own.
    sound.name = currentPresetName.isEmpty() ? currentPreset.name : currentPresetName;
    sound.category = currentPresetCategory.isEmpty() ? currentPreset.category : currentPresetCategory;

    // The parameters as they are now; a missing one reads as the fresh record's value, and the envelope comes
    // through the one place that turns its parameters into times.
    const PresetRecord fresh;
    // Envelope times come from the engine, with currentPreset as the record passed in.
    const auto envelope = getEnvelopeSeconds (currentPreset);

    for (const auto& parameter : hostParameters())
    {
        switch (parameter.link)
        {
            case RecordLink::value:      sound.*parameter.value = getFloatParameter (parameter.id, fresh.*parameter.value); break;
            // envelopeTime picks the matching ADSR member, e.g. attack for the attack parameter.
            case RecordLink::envelope:   sound.*parameter.value = envelope.*parameter.envelopeTime; break;
            case RecordLink::flag:       sound.*parameter.flag = getBoolParameter (parameter.id, fresh.*parameter.flag); break;
            case RecordLink::alwaysOff:  sound.*parameter.flag = false; break;
            case RecordLink::none:       break;
        }
    }

    return sound;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The host calls this entry point and owns the processor it returns.
    return new VeylithAudioProcessor();
}
