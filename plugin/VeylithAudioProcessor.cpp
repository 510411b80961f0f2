#include "VeylithAudioProcessor.h"
#include "EnvelopeCurves.h"
#include "VeylithAudioProcessorEditor.h"

VeylithAudioProcessor::VeylithAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterState (*this, nullptr, "Parameters", createParameterLayout()),
      parameterValues (findParameterValues (parameterState))
{
    loadFavourites();
    scanUserPresets();
    selectPresetByIndex (0);
}

VeylithAudioProcessor::~VeylithAudioProcessor() = default;

//==============================================================================
void VeylithAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock, getTotalNumOutputChannels());
    takePendingPreset();
}

void VeylithAudioProcessor::releaseResources()
{
    engine.release();
}

void VeylithAudioProcessor::takePendingPreset() noexcept
{
    if (handover.take (engine.preset))
        engine.presetChanged();
}

void VeylithAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    takePendingPreset();
    engine.process (buffer, midi);

    if (parameterValues.has (Param::output))
    {
        // A non-finite value from the host plays at the default level, as every other parameter reads its fallback.
        const auto decibels = 39.0f * parameterValues.get (Param::output, parameterDefault (Param::output)) - 36.0f;
        buffer.applyGain (juce::Decibels::decibelsToGain (decibels));
    }
}

bool VeylithAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* VeylithAudioProcessor::createEditor()
{
    return new VeylithAudioProcessorEditor (*this);
}

//==============================================================================
float VeylithAudioProcessor::getFloatParameter (const juce::String& id, float fallback) const
{
    if (auto* value = parameterState.getRawParameterValue (id))
        return value->load();

    return fallback;
}

bool VeylithAudioProcessor::getBoolParameter (const juce::String& id, bool fallback) const
{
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
    const auto normalised = range.convertTo0to1 (range.snapToLegalValue (juce::jlimit (0.0f, 1.0f, value)));

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

void VeylithAudioProcessor::setBoolParameter (const juce::String& id, bool on)
{
    if (auto* parameter = parameterState.getParameter (id))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
        parameter->endChangeGesture();
    }
}

juce::ADSR::Parameters VeylithAudioProcessor::getEnvelopeSeconds (const PresetRecord& record) const
{
    return engine.getEnvelopeSeconds (record);
}

//==============================================================================
void VeylithAudioProcessor::applyPreset (const PresetRecord& record)
{
    const juce::ScopedLock lock (presetLock);
    PresetRecord sound = record;
    sanitise (sound);

    currentPreset = sound;
    currentPresetIndex = -1;
    currentPresetIsFactory = false;
    currentPresetName = sound.name;
    currentPresetCategory = sound.category;

    // The engine resets, reseeds and reloads itself when it takes the record at the next block boundary.
    handover.publish (sound);

    using namespace EnvelopeCurves;

    // One gesture per parameter, in this order, so the host records each change; output and quenraMode stay.
    setFloatParameter ("veylith", sound.veylith);
    setFloatParameter ("drift", sound.drift);
    setFloatParameter ("tone", sound.tone);
    setFloatParameter ("motion", sound.motion);
    setFloatParameter ("depth", sound.depth);
    setFloatParameter ("width", sound.width);
    setFloatParameter ("space", sound.space);
    setFloatParameter ("air", sound.air);
    setFloatParameter ("warmth", sound.warmth);
    setFloatParameter ("attack", attackToNormalised (sound.attack));
    setFloatParameter ("decay", decayToNormalised (sound.decay));
    setFloatParameter ("sustain", sustainToNormalised (sound.sustain));
    setFloatParameter ("release", releaseToNormalised (sound.release));
    setFloatParameter ("chorusAmount", sound.chorusAmount);
    setFloatParameter ("ensembleAmount", sound.ensembleAmount);
    setFloatParameter ("dimensionAmount", sound.dimensionAmount);
    setFloatParameter ("reverbAmount", sound.reverbAmount);
    setFloatParameter ("sparkleAmount", sound.sparkleAmount);
    setFloatParameter ("glowAmount", sound.glowAmount);
    setBoolParameter ("infinite", false);
    setBoolParameter ("breathe", false);
    setBoolParameter ("chorus", sound.chorus);
    setBoolParameter ("ensemble", sound.ensemble);
    setBoolParameter ("dimension", sound.dimension);
    setBoolParameter ("reverb", sound.reverb);
}

PresetRecord VeylithAudioProcessor::captureCurrentPreset() const
{
    const juce::ScopedLock lock (presetLock);
    PresetRecord sound;

    sound.name = currentPresetName.isEmpty() ? currentPreset.name : currentPresetName;
    sound.category = currentPresetCategory.isEmpty() ? currentPreset.category : currentPresetCategory;

    const auto read = [this] (const char* id, float& field) { field = getFloatParameter (id, field); };
    const auto readSwitch = [this] (const char* id, bool& field) { field = getBoolParameter (id, field); };

    read ("veylith", sound.veylith);
    read ("drift", sound.drift);
    read ("tone", sound.tone);
    read ("motion", sound.motion);
    read ("depth", sound.depth);
    read ("width", sound.width);
    read ("space", sound.space);
    read ("air", sound.air);
    read ("warmth", sound.warmth);

    sound.infinite = false;
    sound.breathe = false;
    readSwitch ("chorus", sound.chorus);
    readSwitch ("ensemble", sound.ensemble);
    readSwitch ("dimension", sound.dimension);
    readSwitch ("reverb", sound.reverb);

    read ("chorusAmount", sound.chorusAmount);
    read ("ensembleAmount", sound.ensembleAmount);
    read ("dimensionAmount", sound.dimensionAmount);
    read ("reverbAmount", sound.reverbAmount);
    read ("sparkleAmount", sound.sparkleAmount);
    read ("glowAmount", sound.glowAmount);

    sound.seed = currentPreset.seed;
    sound.waveType = currentPreset.waveType;
    sound.osc2WaveType = currentPreset.osc2WaveType;
    sound.osc2Coarse = currentPreset.osc2Coarse;
    sound.pulseWidth = currentPreset.pulseWidth;
    sound.pwmEnabled = currentPreset.pwmEnabled;
    sound.osc1Fine = currentPreset.osc1Fine;
    sound.osc2Fine = currentPreset.osc2Fine;
    sound.oscMix = currentPreset.oscMix;
    sound.gain = currentPreset.gain;
    sound.softClipEnabled = currentPreset.softClipEnabled;

    const auto envelope = getEnvelopeSeconds (currentPreset);
    sound.attack = envelope.attack;
    sound.decay = envelope.decay;
    sound.sustain = envelope.sustain;
    sound.release = envelope.release;

    copyEngineSettings (currentPreset, sound);
    return sound;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VeylithAudioProcessor();
}
