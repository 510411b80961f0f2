#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
    bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    return false;
        return true;
    }
}

TEST (PluginHost, BundleDescribesAVeylithInstrument)
{
    const auto d = PluginHost::describe();
    EXPECT_EQ (d.name, "Veylith");
    EXPECT_EQ (d.manufacturerName, "Talvik Audio");
    EXPECT_EQ (d.version, "1.0.6");
    EXPECT_EQ (d.category, "Instrument|Synth");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);
}

TEST (PluginHost, InstanceHasOneStereoOutputAndAMidiInput)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getBusCount (true), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
}

TEST (PluginHost, ExposesTheTwentySevenParametersInOrder)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    struct Expected { const char* id; const char* name; float defaultValue; bool isSwitch; };
    const Expected expected[] = {
        { "veylith", "Veylith", 0.35f, false },  { "drift", "Drift", 0.25f, false },  { "tone", "Tone", 0.5f, false },
        { "motion", "Motion", 0.5f, false },     { "depth", "Depth", 0.5f, false },   { "width", "Width", 0.5f, false },
        { "space", "Space", 0.5f, false },       { "air", "Air", 0.5f, false },       { "warmth", "Warmth", 0.5f, false },
        { "attack", "Attack", 0.495f, false },   { "decay", "Decay", 0.457f, false }, { "sustain", "Sustain", 0.857f, false },
        { "release", "Release", 0.591f, false }, { "output", "Output", 0.718f, false },
        { "chorusAmount", "Chorus Amount", 0.36f, false },       { "ensembleAmount", "Ensemble Amount", 0.3f, false },
        { "dimensionAmount", "Dimension Amount", 0.26f, false }, { "reverbAmount", "Reverb Amount", 0.46f, false },
        { "sparkleAmount", "Sparkle Amount", 0.22f, false },     { "glowAmount", "Glow Amount", 0.28f, false },
        { "infinite", "Infinite", 0.0f, true },  { "breathe", "Breathe", 0.0f, true }, { "chorus", "Chorus", 1.0f, true },
        { "ensemble", "Ensemble", 0.0f, true },  { "dimension", "Dimension", 0.0f, true }, { "reverb", "Reverb", 1.0f, true },
        { "quenraMode", "Quenra Mode", 0.0f, true },
    };

    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), 27);

    for (int i = 0; i < 27; ++i)
    {
        const auto& e = expected[i];
        auto* p = parameters[i];
        SCOPED_TRACE (e.id);

        EXPECT_EQ (p->getName (100), e.name);
        EXPECT_NEAR (p->getDefaultValue(), e.defaultValue, 1.0e-6f);
        EXPECT_EQ (p->getNumSteps() == 2, e.isSwitch);

        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            EXPECT_EQ ((juce::uint32) hosted->getParameterID().getLargeIntValue(), PluginHost::vst3IdOf (e.id));
        else
            ADD_FAILURE() << "not a hosted parameter";
    }

    EXPECT_EQ (plugin->getParameters()[0]->getText (0.35f, 100), "0.350");
    EXPECT_EQ (plugin->getParameters()[22]->getText (1.0f, 100), "On");
}

TEST (PluginHost, PlaysNotesWithFiniteOutput)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    const auto silence = PluginHost::render (*plugin, 4);
    EXPECT_EQ (silence.getMagnitude (0, silence.getNumSamples()), 0.0f);

    juce::MidiBuffer notes;
    for (int note : { 48, 55, 60, 64, 67 })
        notes.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

    const auto played = PluginHost::render (*plugin, 100, notes);
    EXPECT_TRUE (allFinite (played));
    EXPECT_GT (played.getRMSLevel (0, 0, played.getNumSamples()), 1.0e-4f);
    EXPECT_GT (played.getRMSLevel (1, 0, played.getNumSamples()), 1.0e-4f);

    juce::MidiBuffer offs;
    offs.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    EXPECT_TRUE (allFinite (PluginHost::render (*plugin, 10, offs)));
}

TEST (PluginHost, FreshInstanceStartsOnFirstLightPadAndSavesItsSound)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    const auto xml = PluginHost::ownXmlOf (PluginHost::stateOf (*plugin));
    EXPECT_TRUE (xml.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters "));
    EXPECT_TRUE (xml.contains ("factoryPresetIndex=\"0\""));
    EXPECT_TRUE (xml.contains ("currentPresetIsFactory=\"1\""));
    EXPECT_TRUE (xml.contains ("presetStateVersion=\"2\""));
    EXPECT_TRUE (xml.contains ("<VEYLITH_PRESET name=\"First Light Pad\" category=\"Ambient Pads\""));
}

TEST (PluginHost, ProjectRestoresTheExactSoundItSaved)
{
    juce::MemoryBlock saved, savedHostData;

    {
        auto plugin = PluginHost::load();
        ASSERT_NE (plugin, nullptr);
        PluginHost::findParameter (*plugin, "Output")->setValueNotifyingHost (0.5f);
        PluginHost::findParameter (*plugin, "Quenra Mode")->setValueNotifyingHost (1.0f);
        PluginHost::findParameter (*plugin, "Tone")->setValueNotifyingHost (0.8f);
        PluginHost::render (*plugin, 1);
        saved = PluginHost::stateOf (*plugin);
        plugin->getStateInformation (savedHostData);
    }

    auto restored = PluginHost::load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (savedHostData.getData(), (int) savedHostData.getSize());
    ASSERT_TRUE (PluginHost::ownXmlOf (saved).isNotEmpty());

    EXPECT_EQ (PluginHost::ownXmlOf (PluginHost::stateOf (*restored)), PluginHost::ownXmlOf (saved));
    EXPECT_NEAR (PluginHost::findParameter (*restored, "Output")->getValue(), 0.5f, 1.0e-6f);
    EXPECT_NEAR (PluginHost::findParameter (*restored, "Quenra Mode")->getValue(), 1.0f, 1.0e-6f);
    EXPECT_NEAR (PluginHost::findParameter (*restored, "Tone")->getValue(), 0.8f, 1.0e-6f);

    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    const auto played = PluginHost::render (*restored, 40, note);
    EXPECT_TRUE (allFinite (played));
    EXPECT_GT (played.getRMSLevel (0, 0, played.getNumSamples()), 1.0e-5f);
}

TEST (PluginHost, RestoringAnotherSoundMidTailCutsCleanlyToTheNewSound)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    // Save a block on a different factory preset, by index only.
    const juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters factoryPresetIndex=\"40\"/>";
    juce::MemoryOutputStream block;
    block.write ("VC2!", 4);
    block.writeInt ((int) text.getNumBytesAsUTF8());
    block.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    block.writeByte (0);

    juce::MidiBuffer chord;
    for (int n : { 48, 60, 67 })
        chord.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 110), 0);
    PluginHost::render (*plugin, 50, chord);

    PluginHost::restoreComponentState (*plugin, block.getMemoryBlock());
    const auto afterChange = PluginHost::render (*plugin, 1);
    EXPECT_TRUE (allFinite (afterChange));
    EXPECT_EQ (afterChange.getMagnitude (0, afterChange.getNumSamples()), 0.0f);

    EXPECT_TRUE (PluginHost::ownXmlOf (PluginHost::stateOf (*plugin)).contains ("name=\"Obsidian Pad\""));
    EXPECT_TRUE (PluginHost::ownXmlOf (PluginHost::stateOf (*plugin)).contains ("factoryPresetIndex=\"40\""));
}

TEST (PluginHost, MalformedStateBlocksLeaveTheSoundAsItWas)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);
    const auto before = PluginHost::ownXmlOf (PluginHost::stateOf (*plugin));

    auto blockWith = [] (const char* magic, int length, const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.write (magic, 4);
        out.writeInt (length);
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    };

    const juce::String deep = juce::String::repeatedString ("<a>", 10000) + juce::String::repeatedString ("</a>", 10000);
    const juce::String bomb = "<?xml version=\"1.0\"?><!DOCTYPE P [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                              "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><Parameters factoryPresetIndex=\"&c;\"/>";
    const juce::String other = "<Foo factoryPresetIndex=\"3\"/>";

    const juce::MemoryBlock blocks[] = {
        blockWith ("XXXX", (int) other.getNumBytesAsUTF8(), other),
        blockWith ("VC2!", 0, other),
        blockWith ("VC2!", -1, other),
        blockWith ("VC2!", 9, "not xml at all"),
        blockWith ("VC2!", (int) other.getNumBytesAsUTF8(), other),
        blockWith ("VC2!", (int) deep.getNumBytesAsUTF8(), deep),
        blockWith ("VC2!", (int) bomb.getNumBytesAsUTF8(), bomb),
        juce::MemoryBlock ("VC", 2),
    };

    for (const auto& block : blocks)
    {
        PluginHost::restoreComponentState (*plugin, block);
        EXPECT_EQ (PluginHost::ownXmlOf (PluginHost::stateOf (*plugin)), before);
    }
}
