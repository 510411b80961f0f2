#include "HostPlatform.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

// One state format on every platform: a project saved with the Linux build and opened with the Windows build (or
// the other way round) brings back the same sound. test.sh runs this program's Linux and Windows builds one after
// the other on one exchange folder (VEYLITH_EXCHANGE_DIR); each run leaves there the state it saves for a fixed
// sound and the render of fixed notes after restoring it, and checks what the other platform left.

namespace
{
    constexpr int blockSize = 512, numBlocks = 120, noteOffBlock = 60;

    /** The exchange folder test.sh names, or nothing when the program runs on its own. */
    std::optional<juce::File> exchangeFolder()
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("VEYLITH_EXCHANGE_DIR", {});

        if (path.isEmpty())
            return {};

        return juce::File (path);
    }

    /** A sound of its own, saved through the host: a factory preset given the ladder filter and the echo in its
        record, then host parameters set to values whose text needs every digit. Noise and sparkle are silenced:
        the engine seeds them from the clock at every restore, so only without them do two restores of one block
        render the same samples. */
    juce::MemoryBlock saveTheSound()
    {
        auto plugin = PluginHost::load();

        if (plugin == nullptr)
            return {};

        PluginHost::restoreComponentState (*plugin, StateBlockFraming::frame (StateBlockFraming::xmlHeader()
                                                                              + "<Parameters factoryPresetIndex=\"40\"/>"));

        auto xml = juce::parseXML (PluginHost::ownXmlOf (PluginHost::stateOf (*plugin)));

        if (xml == nullptr || xml->getChildByName ("VEYLITH_PRESET") == nullptr)
            return {};

        auto* sound = xml->getChildByName ("VEYLITH_PRESET");
        sound->setAttribute ("whiteNoiseMix", 0);
        sound->setAttribute ("pinkNoiseMix", 0);
        sound->setAttribute ("filterModel", 1);
        sound->setAttribute ("delayEnabled", 1);
        sound->setAttribute ("delayMix", 0.3);

        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == "sparkleAmount")
                param->setAttribute ("value", 0);

        PluginHost::restoreComponentState (*plugin, StateBlockFraming::frame (StateBlockFraming::xmlHeader()
                                                                              + xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())));

        for (const auto& [name, value] : { std::pair { "Tone", 0.8137f }, { "Motion", 0.2903f }, { "Space", 0.6661f },
                                           { "Width", 0.092f }, { "Output", 0.7137f }, { "Quenra Mode", 1.0f } })
            if (auto* parameter = PluginHost::findParameter (*plugin, name))
                parameter->setValueNotifyingHost (value);

        PluginHost::render (*plugin, 1);
        return PluginHost::stateOf (*plugin);
    }

    /** A fresh instance given `state` as a reopened project gives it, then a chord held and released. */
    juce::AudioBuffer<float> renderAfterRestoring (const juce::MemoryBlock& state)
    {
        auto plugin = PluginHost::load (48000.0, blockSize);

        if (plugin == nullptr)
            return {};

        PluginHost::restoreComponentState (*plugin, state);

        juce::MidiBuffer chord;
        for (int note : { 41, 53, 60, 64, 67, 74 })
            chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 96), 0);

        juce::MidiBuffer release;
        release.addEvent (juce::MidiMessage::allNotesOff (1), 0);

        auto held = PluginHost::render (*plugin, noteOffBlock, chord, blockSize);
        const auto released = PluginHost::render (*plugin, numBlocks - noteOffBlock, release, blockSize);

        held.setSize (2, numBlocks * blockSize, true);
        for (int ch = 0; ch < 2; ++ch)
            held.copyFrom (ch, noteOffBlock * blockSize, released, ch, 0, released.getNumSamples());

        return held;
    }

    juce::MemoryBlock bytesOf (const juce::AudioBuffer<float>& render)
    {
        juce::MemoryOutputStream out;

        for (int ch = 0; ch < render.getNumChannels(); ++ch)
            for (int i = 0; i < render.getNumSamples(); ++i)
                out.writeFloat (render.getSample (ch, i));

        return out.getMemoryBlock();
    }

    juce::AudioBuffer<float> renderFrom (const juce::MemoryBlock& bytes)
    {
        juce::AudioBuffer<float> render (2, numBlocks * blockSize);

        if (bytes.getSize() != sizeof (float) * (size_t) (2 * render.getNumSamples()))
            return {};

        juce::MemoryInputStream in (bytes, false);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < render.getNumSamples(); ++i)
                render.setSample (ch, i, in.readFloat());

        return render;
    }

    struct Difference { float peak = 0.0f, largest = 0.0f; double rms = 0.0; };

    /** How far `a` strays from `reference`: the largest sample difference, and the level of the difference
        against the reference's own. */
    Difference differenceBetween (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& reference)
    {
        Difference d;
        double differenceEnergy = 0.0, referenceEnergy = 0.0;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < reference.getNumSamples(); ++i)
            {
                const auto r = reference.getSample (ch, i), x = a.getSample (ch, i);
                d.peak = juce::jmax (d.peak, std::abs (r));
                d.largest = juce::jmax (d.largest, std::abs (x - r));
                differenceEnergy += (double) (x - r) * (double) (x - r);
                referenceEnergy += (double) r * (double) r;
            }

        d.rms = referenceEnergy > 0.0 ? std::sqrt (differenceEnergy / referenceEnergy) : 1.0;
        return d;
    }

    bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        return bytesOf (a) == bytesOf (b);
    }
}

TEST (CrossPlatform, AStateSavedOnOnePlatformRestoresTheSameSoundOnTheOther)
{
    const auto exchange = exchangeFolder();

    if (! exchange)
        GTEST_SKIP() << "needs VEYLITH_EXCHANGE_DIR, the folder test.sh shares between the Linux and Windows runs";

    const auto saved = saveTheSound();
    ASSERT_TRUE (PluginHost::ownXmlOf (saved).contains ("name=\"Obsidian Pad\""));

    // Without noise and sparkle, a restored block plays the same samples every time on one platform: what the
    // other platform's render is compared against below is the sound, not the clock.
    const auto render = renderAfterRestoring (saved);
    ASSERT_EQ (render.getNumSamples(), numBlocks * blockSize);
    ASSERT_GT (render.getRMSLevel (0, 0, render.getNumSamples()), 1.0e-3f);
    ASSERT_TRUE (sameSamples (renderAfterRestoring (saved), render));

    const auto own = exchange->getChildFile (HostPlatform::name());
    ASSERT_TRUE (own.createDirectory());
    ASSERT_TRUE (own.getChildFile ("state.bin").replaceWithData (saved.getData(), saved.getSize()));
    const auto renderBytes = bytesOf (render);
    ASSERT_TRUE (own.getChildFile ("render.f32").replaceWithData (renderBytes.getData(), renderBytes.getSize()));

    int compared = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (*exchange, false, "*", juce::File::findDirectories))
    {
        const auto other = entry.getFile();

        if (other == own)
            continue;

        SCOPED_TRACE ("saved on " + other.getFileName());
        ++compared;

        juce::MemoryBlock theirState, theirRenderBytes;
        ASSERT_TRUE (other.getChildFile ("state.bin").loadFileAsData (theirState));
        ASSERT_TRUE (other.getChildFile ("render.f32").loadFileAsData (theirRenderBytes));
        const auto theirRender = renderFrom (theirRenderBytes);
        ASSERT_EQ (theirRender.getNumSamples(), render.getNumSamples());

        // One format: both platforms write the same block for the same sound, and a block from the other one comes
        // back here byte for byte when saved again.
        EXPECT_EQ (PluginHost::ownXmlOf (theirState), PluginHost::ownXmlOf (saved));

        auto plugin = PluginHost::load();
        ASSERT_NE (plugin, nullptr);
        PluginHost::restoreComponentState (*plugin, theirState);
        EXPECT_EQ (PluginHost::ownXmlOf (PluginHost::stateOf (*plugin)), PluginHost::ownXmlOf (theirState));

        // The same sound: the other platform's block rendered here against that platform's own render of it. The
        // two builds use their platforms' maths libraries (sine, tangent, exponential in JUCE's filters and
        // effects), whose last bits differ; through filters and reverb that stays far below anything audible.
        const auto played = renderAfterRestoring (theirState);
        const auto d = differenceBetween (played, theirRender);
        std::cout << "Render of the block saved on " << other.getFileName() << ", here against there: largest "
                  << "sample difference " << d.largest << " (peak " << d.peak << "), difference level "
                  << juce::Decibels::gainToDecibels ((float) d.rms, -300.0f) << " dB" << std::endl;

        // Measured under Wine: a largest difference 3.3e-6 of the peak and a difference level of -114 dB. A sound
        // restored wrong (one setting or one parameter off) differs by tens of dB more.
        ASSERT_GT (d.peak, 0.0f);
        EXPECT_LE (d.largest, 1.0e-4f * d.peak);
        EXPECT_LT (d.rms, 1.0e-5);
    }

    if (compared == 0)
        std::cout << "Nothing from another platform in " << exchange->getFullPathName() << " yet: saved this one's"
                  << std::endl;
}
