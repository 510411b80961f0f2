/*
 * Drives the built VST3 bundle through PluginHost the way a DAW would: scanning and describing it,
 * loading an instance, checking its buses and parameter table, rendering MIDI into audio, and
 * saving and restoring its state. Each test loads its own instance with PluginHost::load, prepared
 * at 48 kHz with 512-sample blocks, so no plug-in state carries from one test to the next. State
 * tests read the component block through stateOf, write it back through restoreComponentState or
 * setStateInformation, and compare only the plug-in's own XML from ownXmlOf, so the host wrapper's
 * trailing private data never decides equality.
 */
#include "HostPlatform.h"
#include "HostileXml.h"
#include "ParameterTable.h"
#include "PluginHost.h"
#include "StateBlockFraming.h"

#include <gtest/gtest.h>

namespace
{
    // Stops at the first NaN or infinity on any channel; a buffer with no channels or no samples
    // counts as finite.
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

// A DAW's scan of its VST3 folder: the bundle is found once, as the file that hosting on this platform loads (the
// bundle itself on Linux, the DLL inside it on Windows), and describes the same instrument.
TEST (PluginHost, AScanOfItsFolderFindsTheBundleOnce)
{
    juce::VST3PluginFormat format;
    const juce::FileSearchPath folder (PluginHost::getBundle().getParentDirectory().getFullPathName());
    const auto found = format.searchPathsForPlugins (folder, true, false);

    // The scan must yield exactly one path, the same file describe() reads, so a second match
    // anywhere in the folder makes the arrays unequal and stops the test.
    ASSERT_EQ (found, juce::StringArray (HostPlatform::pluginFileOf (PluginHost::getBundle()).getFullPathName()));

    juce::OwnedArray<juce::PluginDescription> described;
    format.findAllTypesForFile (described, found[0]);
    ASSERT_EQ (described.size(), 1);
    // The description taken from the scanned path must identify the same plug-in as describe(), so
    // the scan and the direct load agree.
    EXPECT_TRUE (described[0]->isDuplicateOf (PluginHost::describe()));
}

TEST (PluginHost, InstanceHasOneStereoOutputAndAMidiInput)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    // No input buses, matching the 0 input channels that load() sets with setPlayConfigDetails.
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

    const auto& parameters = plugin->getParameters();
    // At least the table's count is required, and only that many leading parameters are checked,
    // by position, so the plug-in may list further parameters after them.
    ASSERT_GE (parameters.size(), ParameterTable::size);

    for (int i = 0; i < ParameterTable::size; ++i)
    {
        const auto& row = ParameterTable::rows[i];
        auto* p = parameters[i];
        SCOPED_TRACE (row.id);

        EXPECT_EQ (p->getName (100), row.name);
        // Defaults are compared as normalised values, through the table's conversion to what the
        // parameter holds, within 1e-6.
        EXPECT_NEAR (p->getDefaultValue(), ParameterTable::defaultAsHeld (row), 1.0e-6f);
        // A parameter has exactly two steps if and only if the table marks it as a switch.
        EXPECT_EQ (p->getNumSteps() == 2, row.isSwitch);

        // The host's numeric ID must equal the 31·h + c hash of the table's string ID; a parameter
        // that is not a hosted one is recorded as a failure rather than skipped.
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            EXPECT_EQ ((juce::uint32) hosted->getParameterID().getLargeIntValue(), PluginHost::vst3IdOf (row.id));
        else
            ADD_FAILURE() << "not a hosted parameter";
    }

    // Display text: the first parameter shows three decimals, and index 22 reads "On" at its
    // maximum.
    EXPECT_EQ (plugin->getParameters()[0]->getText (0.35f, 100), "0.350");
    EXPECT_EQ (plugin->getParameters()[22]->getText (1.0f, 100), "On");
}

TEST (PluginHost, PlaysNotesWithFiniteOutput)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    // Before any note, four blocks must be exactly zero at their peak, not merely quiet.
    const auto silence = PluginHost::render (*plugin, 4);
    EXPECT_EQ (silence.getMagnitude (0, silence.getNumSamples()), 0.0f);

    juce::MidiBuffer notes;
    for (int note : { 48, 55, 60, 64, 67 })
        notes.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

    // render sends the chord only with the first of 100 blocks (51200 samples, about 1.07 s at 48
    // kHz), then clears the MIDI buffer.
    const auto played = PluginHost::render (*plugin, 100, notes);
    EXPECT_TRUE (allFinite (played));
    // Each channel is checked separately, so output on only one side fails.
    EXPECT_GT (played.getRMSLevel (0, 0, played.getNumSamples()), 1.0e-4f);
    EXPECT_GT (played.getRMSLevel (1, 0, played.getNumSamples()), 1.0e-4f);

    juce::MidiBuffer offs;
    offs.addEvent (juce::MidiMessage::allNotesOff (1), 0);
    // After an all-notes-off message the output must still stay finite.
    EXPECT_TRUE (allFinite (PluginHost::render (*plugin, 10, offs)));
}

TEST (PluginHost, FreshInstanceStartsOnFirstLightPadAndSavesItsSound)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    // ownXmlOf cuts the component block at its zero byte, so these checks see only the plug-in's
    // XML.
    const auto xml = PluginHost::ownXmlOf (PluginHost::stateOf (*plugin));
    EXPECT_TRUE (xml.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters "));
    EXPECT_TRUE (xml.contains ("factoryPresetIndex=\"0\""));
    EXPECT_TRUE (xml.contains ("currentPresetIsFactory=\"1\""));
    EXPECT_TRUE (xml.contains ("presetStateVersion=\"2\""));
    EXPECT_TRUE (xml.contains ("<VEYLITH_PRESET name=\"First Light Pad\" category=\"Ambient Pads\""));
}

TEST (PluginHost, ProjectRestoresTheExactSoundItSaved)
{
    // saved holds the component block, to compare against; savedHostData holds the whole host XML,
    // which is what the new instance is given.
    juce::MemoryBlock saved, savedHostData;

    {
        auto plugin = PluginHost::load();
        ASSERT_NE (plugin, nullptr);
        PluginHost::findParameter (*plugin, "Output")->setValueNotifyingHost (0.5f);
        PluginHost::findParameter (*plugin, "Quenra Mode")->setValueNotifyingHost (1.0f);
        PluginHost::findParameter (*plugin, "Tone")->setValueNotifyingHost (0.8f);
        // One block is processed between the parameter changes and the save, so the saved state
        // follows a processed block.
        PluginHost::render (*plugin, 1);
        saved = PluginHost::stateOf (*plugin);
        plugin->getStateInformation (savedHostData);
    }

    auto restored = PluginHost::load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (savedHostData.getData(), (int) savedHostData.getSize());
    // Guards the equality below, which would otherwise pass if both sides were empty.
    ASSERT_TRUE (PluginHost::ownXmlOf (saved).isNotEmpty());

    EXPECT_EQ (PluginHost::ownXmlOf (PluginHost::stateOf (*restored)), PluginHost::ownXmlOf (saved));
    EXPECT_NEAR (PluginHost::findParameter (*restored, "Output")->getValue(), 0.5f, 1.0e-6f);
    EXPECT_NEAR (PluginHost::findParameter (*restored, "Quenra Mode")->getValue(), 1.0f, 1.0e-6f);
    EXPECT_NEAR (PluginHost::findParameter (*restored, "Tone")->getValue(), 0.8f, 1.0e-6f);

    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    // The threshold is ten times lower than in PlaysNotesWithFiniteOutput, for a single note.
    const auto played = PluginHost::render (*restored, 40, note);
    EXPECT_TRUE (allFinite (played));
    EXPECT_GT (played.getRMSLevel (0, 0, played.getNumSamples()), 1.0e-5f);
}

TEST (PluginHost, RestoringAnotherSoundMidTailCutsCleanlyToTheNewSound)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    // Save a block on a different factory preset, by index only.
    const auto block = StateBlockFraming::frame (StateBlockFraming::xmlHeader() + "<Parameters factoryPresetIndex=\"40\"/>");

    juce::MidiBuffer chord;
    for (int n : { 48, 60, 67 })
        chord.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 110), 0);
    // Fifty blocks of the chord leave voices sounding when the restore arrives.
    PluginHost::render (*plugin, 50, chord);

    PluginHost::restoreComponentState (*plugin, block);
    const auto afterChange = PluginHost::render (*plugin, 1);
    EXPECT_TRUE (allFinite (afterChange));
    // The first block after the restore must be exactly silent: the ringing chord is cut off
    // rather than carried into the new preset.
    EXPECT_EQ (afterChange.getMagnitude (0, afterChange.getNumSamples()), 0.0f);

    // The saved state now reports the preset at index 40 by name and by index.
    EXPECT_TRUE (PluginHost::ownXmlOf (PluginHost::stateOf (*plugin)).contains ("name=\"Obsidian Pad\""));
    EXPECT_TRUE (PluginHost::ownXmlOf (PluginHost::stateOf (*plugin)).contains ("factoryPresetIndex=\"40\""));
}

TEST (PluginHost, MalformedStateBlocksLeaveTheSoundAsItWas)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);
    // Captured once; every malformed block below must leave the plug-in's XML equal to this.
    const auto before = PluginHost::ownXmlOf (PluginHost::stateOf (*plugin));

    using StateBlockFraming::frame;
    const auto deep = HostileXml::deepNesting();
    const auto bomb = HostileXml::entityBomb ("Parameters", "factoryPresetIndex");
    const juce::String other = "<Foo factoryPresetIndex=\"3\"/>";

    // The first three vary the framing arguments around a root element that is not Parameters,
    // followed by text that is not XML, that same element framed with the defaults, deeply nested
    // XML, an entity-expansion document and a bare two-byte block.
    const juce::MemoryBlock blocks[] = {
        frame (other, {}, "XXXX"),
        frame (other, 0),
        frame (other, -1),
        frame ("not xml at all", 9),
        frame (other),
        frame (deep),
        frame (bomb),
        juce::MemoryBlock ("VC", 2),
    };

    for (const auto& block : blocks)
    {
        // All blocks go to the same instance in turn, so each case also starts from whatever the
        // previous one left, which must still equal before.
        PluginHost::restoreComponentState (*plugin, block);
        EXPECT_EQ (PluginHost::ownXmlOf (PluginHost::stateOf (*plugin)), before);
    }
}
