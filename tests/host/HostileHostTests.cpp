#include "HostPlatform.h"
#include "PluginHost.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

// What a careless or hostile host, or a project file crafted to harm one, can do to the bundle: the VST3 wrapper
// JUCE builds into it reads its own data from the end of every component state the host hands back, and reports
// parameter changes while the host restores a state.

namespace
{
    /** The level of both channels together; not finite when any sample is not. */
    float levelOf (const juce::AudioBuffer<float>& buffer)
    {
        return std::hypot (buffer.getRMSLevel (0, 0, buffer.getNumSamples()), buffer.getRMSLevel (1, 0, buffer.getNumSamples()));
    }

    juce::AudioBuffer<float> playChord (juce::AudioPluginInstance& plugin, int numBlocks)
    {
        juce::MidiBuffer chord;

        for (int note : { 48, 55, 60, 64 })
            chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

        return PluginHost::render (plugin, numBlocks, chord);
    }

    /** The plug-in's own block at the start of a component state: "VC2!", the text's length, the text, a zero. */
    juce::MemoryBlock ownBlockOf (const juce::MemoryBlock& componentState)
    {
        const auto length = (size_t) juce::ByteOrder::littleEndianInt (componentState.getData()) == 0x21324356u
                                ? 9 + (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (componentState.getData()) + 4)
                                : 0;
        return { componentState.getData(), juce::jmin (length, componentState.getSize()) };
    }

    constexpr const char* privateDataIdentifier = "JUCEPrivateData";

    /** A component state as the wrapper writes it: the plug-in's block, a zero word, the wrapper's private data
        (a serialised value tree), the size that the last word claims for it, and the identifier. */
    juce::MemoryBlock withPrivateData (const juce::MemoryBlock& ownBlock, const juce::MemoryBlock& privateData,
                                       std::optional<juce::uint64> claimedSize = {})
    {
        juce::MemoryOutputStream out;
        out << ownBlock;
        out.writeInt64 (0);
        out << privateData;
        out.writeInt64 ((juce::int64) claimedSize.value_or (privateData.getSize()));
        out << privateDataIdentifier;
        return out.getMemoryBlock();
    }

    /** The wrapper's private data with its one value: true or false as the wrapper writes it, or any other. */
    juce::MemoryBlock bypassData (const juce::var& bypassed)
    {
        juce::ValueTree tree (privateDataIdentifier);
        tree.setProperty ("Bypass", bypassed, nullptr);
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    /** A value tree in the binary form, written by hand so that its counts can lie. */
    juce::MemoryBlock craftedTree (int numProperties, int numChildren, int nesting = 0, int stringLength = -1)
    {
        juce::MemoryOutputStream out;

        for (int level = 0; level <= nesting; ++level)
        {
            out.writeString (level == 0 ? privateDataIdentifier : "x");
            out.writeCompressedInt (level == nesting ? numProperties : 0);

            if (level == nesting)
            {
                out.writeString ("Bypass");

                if (stringLength >= 0)
                {
                    out.writeCompressedInt (stringLength);   // a string that claims more bytes than follow it
                    out.writeByte (5);
                    out.write ("1", 1);
                }
                else
                {
                    juce::var (true).writeToStream (out);
                }
            }

            out.writeCompressedInt (level == nesting ? numChildren : 1);
        }

        return out.getMemoryBlock();
    }

    double elapsedMilliseconds (const std::function<void()>& action)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        action();
        return juce::Time::getMillisecondCounterHiRes() - start;
    }
}

TEST (HostileHost, AComponentStateWithCraftedPrivateDataRestoresThePluginsOwnSound)
{
    juce::MemoryBlock saved;

    {
        // A sound of its own: the output, tone and voicing set by hand.
        auto plugin = PluginHost::load();
        ASSERT_NE (plugin, nullptr);
        PluginHost::findParameter (*plugin, "Output")->setValueNotifyingHost (0.6f);
        PluginHost::findParameter (*plugin, "Tone")->setValueNotifyingHost (0.8f);
        PluginHost::findParameter (*plugin, "Quenra Mode")->setValueNotifyingHost (1.0f);
        PluginHost::render (*plugin, 1);
        saved = PluginHost::stateOf (*plugin);
    }

    const auto own = ownBlockOf (saved);
    ASSERT_GT (own.getSize(), 9u);
    ASSERT_GT (saved.getSize(), own.getSize());   // the wrapper's own data follows the plug-in's block

    const auto valid = bypassData (true);
    const auto total = (juce::uint64) withPrivateData (own, valid).getSize();
    const auto manyProperties = craftedTree (0x7fffffff, 0);
    const auto manyChildren = craftedTree (1, 0x7fffffff);

    struct Case { const char* what; juce::MemoryBlock state; bool bypassed; };
    const Case cases[] = {
        { "a size of 2^31",                          withPrivateData (own, valid, (juce::uint64) 1 << 31), false },
        { "a size beyond the whole state",           withPrivateData (own, valid, total + 1000), false },
        { "a size reaching back to the first byte",  withPrivateData (own, valid, total - std::strlen (privateDataIdentifier) - 8), false },
        { "a property count of 0x7fffffff",          withPrivateData (own, manyProperties), false },
        { "a child count of 0x7fffffff",             withPrivateData (own, manyChildren), false },
        { "children nested 100,000 deep",            withPrivateData (own, craftedTree (1, 0, 100000)), false },
        { "a string longer than the data",           withPrivateData (own, craftedTree (1, 0, 0, 0x7fffffff)), false },
        { "a valid section saying bypassed",         withPrivateData (own, valid), true },
        { "a valid section saying not bypassed",     withPrivateData (own, bypassData (false)), false },
        // Text, as a project may hold it, reads as glibc's atoi reads it on every platform: the platforms agree
        // up to the 64-bit range, and beyond it a positive number is on and a negative one off.
        { "a Bypass of \"yes\"",                     withPrivateData (own, bypassData ("yes")), true },
        { "a Bypass of \"4294967296\"",              withPrivateData (own, bypassData ("4294967296")), false },
        { "a Bypass of \"9223372036854775808\"",     withPrivateData (own, bypassData ("9223372036854775808")), true },
        { "a Bypass of \"18446744073709551616\"",    withPrivateData (own, bypassData ("18446744073709551616")), true },
        { "a Bypass of \"-18446744073709551617\"",   withPrivateData (own, bypassData ("-18446744073709551617")), false },
        { "a Bypass of \"-99999999999999999999999\"", withPrivateData (own, bypassData ("-99999999999999999999999")), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto plugin = PluginHost::load();
        ASSERT_NE (plugin, nullptr);

        EXPECT_LT (elapsedMilliseconds ([&] { PluginHost::restoreComponentState (*plugin, c.state); }), 1000.0);

        EXPECT_EQ (PluginHost::ownXmlOf (PluginHost::stateOf (*plugin)), PluginHost::ownXmlOf (saved));
        ASSERT_NE (plugin->getBypassParameter(), nullptr);
        EXPECT_EQ (plugin->getBypassParameter()->getValue(), c.bypassed ? 1.0f : 0.0f);

        const auto level = levelOf (playChord (*plugin, 40));

        if (c.bypassed)
            EXPECT_EQ (level, 0.0f);
        else
            EXPECT_TRUE (std::isfinite (level) && level > 1.0e-4f) << level;
    }
}

TEST (HostileHost, ANonFiniteOutputLevelFromTheHostPlaysAtTheDefaultLevel)
{
    // Same chord in two instances, one of them given a NaN for its output level; noise differs between
    // instances, so the levels are compared loosely: the fault played 28 dB quieter (-36 dB against -8 dB).
    auto rmsOfChord = [] (bool pushNaN)
    {
        auto plugin = PluginHost::load();

        if (plugin == nullptr)
            return 0.0f;

        if (pushNaN)
            PluginHost::findParameter (*plugin, "Output")->setValue (std::numeric_limits<float>::quiet_NaN());

        return levelOf (playChord (*plugin, 100));
    };

    const auto atDefault = rmsOfChord (false);
    const auto withNaN = rmsOfChord (true);
    ASSERT_GT (atDefault, 1.0e-4f);
    ASSERT_TRUE (std::isfinite (withNaN));
    EXPECT_NEAR (juce::Decibels::gainToDecibels (withNaN / atDefault), 0.0f, 3.0f);
}

//==============================================================================
namespace
{
    using namespace Steinberg;

    /*  The bundle's module opened as a host that knows only the VST3 interfaces opens it: its factory, one
        component and its edit controller, connected to each other directly. */
    class SdkHost
    {
    public:
        SdkHost()
        {
            if (! library.open (HostPlatform::moduleOf (PluginHost::getBundle()).getFullPathName()))
                return;

            auto* getFactory = reinterpret_cast<IPluginFactory* (*)()> (library.getFunction ("GetPluginFactory"));

            if (getFactory == nullptr || ! HostPlatform::enterModule (library))
                return;

            entered = true;
            factory = getFactory();

            for (int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
            {
                PClassInfo info;

                if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                    factory->createInstance (info.cid, Vst::IComponent::iid, (void**) &component);
            }

            TUID controllerId {};

            if (component == nullptr || component->initialize (nullptr) != kResultOk
                 || component->getControllerClassId (controllerId) != kResultOk
                 || factory->createInstance (controllerId, Vst::IEditController::iid, (void**) &controller) != kResultOk
                 || controller->initialize (nullptr) != kResultOk)
                return;

            component->queryInterface (Vst::IConnectionPoint::iid, (void**) &componentPoint);
            controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &controllerPoint);

            if (componentPoint != nullptr && controllerPoint != nullptr)
            {
                componentPoint->connect (controllerPoint);
                controllerPoint->connect (componentPoint);
            }
        }

        ~SdkHost()
        {
            if (componentPoint != nullptr && controllerPoint != nullptr)
            {
                componentPoint->disconnect (controllerPoint);
                controllerPoint->disconnect (componentPoint);
            }

            for (FUnknown* object : { (FUnknown*) componentPoint, (FUnknown*) controllerPoint })
                if (object != nullptr)
                    object->release();

            if (controller != nullptr)
            {
                controller->terminate();
                controller->release();
            }

            if (component != nullptr)
            {
                component->terminate();
                component->release();
            }

            if (factory != nullptr)
                factory->release();

            if (entered)
                HostPlatform::exitModule (library);
        }

        bool isReady() const noexcept   { return controllerPoint != nullptr && componentPoint != nullptr; }

        juce::DynamicLibrary library;
        bool entered = false;
        IPluginFactory* factory = nullptr;
        Vst::IComponent* component = nullptr;
        Vst::IEditController* controller = nullptr;
        Vst::IConnectionPoint* componentPoint = nullptr;
        Vst::IConnectionPoint* controllerPoint = nullptr;
    };

    /** Records every restartComponent, and whether it came while this thread was still inside setComponentState. */
    class RecordingHandler final : public Vst::IComponentHandler
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
        {
            if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, Vst::IComponentHandler::iid))
            {
                addRef();
                *object = this;
                return kResultOk;
            }

            *object = nullptr;
            return kNoInterface;
        }

        uint32 PLUGIN_API addRef() override    { return ++references; }
        uint32 PLUGIN_API release() override   { return --references; }

        tresult PLUGIN_API beginEdit (Vst::ParamID) override                       { return kResultOk; }
        tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override    { return kResultOk; }
        tresult PLUGIN_API endEdit (Vst::ParamID) override                         { return kResultOk; }

        tresult PLUGIN_API restartComponent (int32 flags) override
        {
            if (insideSetComponentState && std::this_thread::get_id() == restoringThread)
                arrivedInsideTheCall = true;

            receivedFlags |= flags;
            return kResultOk;
        }

        /** Calls setComponentState as a host's preset load does, noting that it is on the stack; its answer. */
        tresult restore (Vst::IEditController& controller, IBStream& state)
        {
            restoringThread = std::this_thread::get_id();
            insideSetComponentState = true;
            const auto result = controller.setComponentState (&state);
            insideSetComponentState = false;
            return result;
        }

        std::atomic<uint32> references { 1 };
        std::atomic<bool> insideSetComponentState { false }, arrivedInsideTheCall { false };
        std::atomic<int32> receivedFlags { 0 };
        std::thread::id restoringThread;
    };
}

TEST (HostileHost, RestoringAStateReportsTheNewParameterValuesOnlyAfterTheHostsCallReturns)
{
    SdkHost host;
    ASSERT_TRUE (host.isReady());

    RecordingHandler handler;
    ASSERT_EQ (host.controller->setComponentHandler (&handler), kResultOk);

    // A host loading its own preset: the component's state goes to the component, then to the controller.
    auto* state = new MemoryStream();
    ASSERT_EQ (host.component->getState (state), kResultOk);
    state->seek (0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ (host.component->setState (state), kResultOk);
    state->seek (0, IBStream::kIBSeekSet, nullptr);
    // The controller answers that it took the state: a host that then reads the values itself (Ardour does, before
    // its preset load ends) knows them before the late report, which would otherwise mark its preset modified.
    EXPECT_EQ (handler.restore (*host.controller, *state), kResultOk);
    state->release();

    EXPECT_FALSE (handler.arrivedInsideTheCall);

    // The report still comes, from the plug-in's message thread (on Windows the host's, whose loop runs meanwhile),
    // with the same flag as before.
    PluginHost::runMessagesUntil ([&] { return (handler.receivedFlags & Vst::kParamValuesChanged) != 0; });

    EXPECT_EQ (handler.receivedFlags.load(), (int32) Vst::kParamValuesChanged);

    host.controller->setComponentHandler (nullptr);
}

//==============================================================================
namespace
{
    /** A note event at a sample of the whole performance, whatever block it falls into. */
    struct TimedMessage
    {
        int sample;
        juce::MidiMessage message;
    };

    /** Plays `events` for `numSamples` in blocks of `blockSize`, each event in the block that holds its sample. */
    juce::AudioBuffer<float> playInBlocks (juce::AudioPluginInstance& plugin, const std::vector<TimedMessage>& events,
                                           int numSamples, int blockSize)
    {
        juce::AudioBuffer<float> result (2, numSamples), block (2, blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < numSamples; start += blockSize)
        {
            midi.clear();

            for (const auto& e : events)
                if (e.sample >= start && e.sample < start + blockSize)
                    midi.addEvent (e.message, e.sample - start);

            block.clear();
            plugin.processBlock (block, midi);

            for (int ch = 0; ch < 2; ++ch)
                result.copyFrom (ch, start, block, ch, 0, juce::jmin (blockSize, numSamples - start));
        }

        return result;
    }

    /** The current sound without noise or sparkle, whose streams are reseeded from the clock and so differ between
        instances; what is left repeats exactly from the record's seed. */
    juce::MemoryBlock withoutRandomStreams (juce::AudioPluginInstance& plugin)
    {
        auto xml = juce::parseXML (PluginHost::ownXmlOf (PluginHost::stateOf (plugin)));

        if (xml == nullptr)
            return {};

        for (auto* parameter : xml->getChildWithTagNameIterator ("PARAM"))
            if (parameter->getStringAttribute ("id") == "sparkleAmount")
                parameter->setAttribute ("value", 0.0);

        if (auto* sound = xml->getChildByName ("VEYLITH_PRESET"))
            for (const auto* attribute : { "sparkleAmount", "whiteNoiseMix", "pinkNoiseMix" })
                sound->setAttribute (attribute, 0.0);

        return StateBlockFraming::frame (StateBlockFraming::xmlHeader()
                                         + xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
    }

    /** The worst difference between two renders, in dB below the reference's peak. */
    float worstDifferenceDecibels (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& other)
    {
        float worst = 0.0f;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < reference.getNumSamples(); ++i)
                worst = juce::jmax (worst, std::abs (reference.getSample (ch, i) - other.getSample (ch, i)));

        return juce::Decibels::gainToDecibels (worst / reference.getMagnitude (0, reference.getNumSamples()), -200.0f);
    }
}

TEST (HostileHost, BlocksLongerThanPreparedPlayAsThePreparedSizeWould)
{
    // Prepared for 512, the host sends more, with notes sounding. Notes come on 512 boundaries, so that
    // prepared-size blocks hear each at the same sample; the long blocks also start and stop notes inside them.
    const std::vector<TimedMessage> chord {
        { 0, juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100) },
        { 0, juce::MidiMessage::noteOn (1, 55, (juce::uint8) 100) },
        { 512, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 110) },
    };
    auto moving = chord;
    moving.push_back ({ 1536, juce::MidiMessage::noteOn (1, 72, (juce::uint8) 90) });
    moving.push_back ({ 3072, juce::MidiMessage::noteOff (1, 48) });
    moving.push_back ({ 6656, juce::MidiMessage::noteOff (1, 55) });
    constexpr int numSamples = 3 * 8192;

    juce::MemoryBlock sound;

    {
        auto plugin = PluginHost::load();
        ASSERT_NE (plugin, nullptr);
        sound = withoutRandomStreams (*plugin);
        ASSERT_GT (sound.getSize(), 9u);
    }

    const auto play = [&] (const std::vector<TimedMessage>& events, int blockSize)
    {
        auto plugin = PluginHost::load (48000.0, 512);

        if (plugin == nullptr)
            return juce::AudioBuffer<float>();

        PluginHost::restoreComponentState (*plugin, sound);
        return playInBlocks (*plugin, events, numSamples, blockSize);
    };

    const auto chordReference = play (chord, 512);
    const auto movingReference = play (moving, 512);
    ASSERT_EQ (movingReference.getNumSamples(), numSamples);
    ASSERT_GT (movingReference.getMagnitude (0, numSamples), 1.0e-3f);
    EXPECT_LE (worstDifferenceDecibels (movingReference, play (moving, 512)), -200.0f) << "two instances differ";

    // Slices whose sizes are multiples of four give the same samples as prepared-size blocks, as they do in the
    // engine; 513 leaves slices of one sample between them, and the voices' block-rate steps fall elsewhere.
    struct Case { int blockSize; bool withMovingNotes; float worstDecibels; };

    for (const auto& c : { Case { 513, false, -60.0f }, Case { 600, false, -200.0f }, Case { 1024, true, -200.0f },
                           Case { 4096, true, -200.0f }, Case { 8192, true, -200.0f } })
    {
        const auto played = play (c.withMovingNotes ? moving : chord, c.blockSize);
        ASSERT_EQ (played.getNumSamples(), numSamples) << "blocks of " << c.blockSize;
        const auto difference = worstDifferenceDecibels (c.withMovingNotes ? movingReference : chordReference, played);
        EXPECT_LE (difference, c.worstDecibels) << "blocks of " << c.blockSize;
    }
}

//==============================================================================
namespace
{
    /** The FUnknown part of a host object that lives on the test's stack: it answers for its one interface and
        counts no references. */
    template <typename Interface>
    class StackObject : public Interface
    {
    public:
        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
        {
            const auto known = FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, Interface::iid);
            *object = known ? this : nullptr;
            return known ? kResultOk : kNoInterface;
        }

        uint32 PLUGIN_API addRef() override    { return 1; }
        uint32 PLUGIN_API release() override   { return 1; }
    };

    /** One parameter's changes within a block, as (sample, normalised value) points. */
    class PointQueue final : public StackObject<Vst::IParamValueQueue>
    {
    public:
        PointQueue (Vst::ParamID idToUse, std::vector<std::pair<int32, Vst::ParamValue>> pointsToUse)
            : id (idToUse), points (std::move (pointsToUse)) {}

        Vst::ParamID PLUGIN_API getParameterId() override   { return id; }
        int32 PLUGIN_API getPointCount() override           { return (int32) points.size(); }

        tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
        {
            if (index < 0 || index >= getPointCount())
                return kInvalidArgument;

            std::tie (offset, value) = points[(size_t) index];
            return kResultTrue;
        }

        tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override   { return kNotImplemented; }

    private:
        Vst::ParamID id;
        std::vector<std::pair<int32, Vst::ParamValue>> points;
    };

    class OneParameterChanges final : public StackObject<Vst::IParameterChanges>
    {
    public:
        explicit OneParameterChanges (PointQueue& q) : queue (q) {}

        int32 PLUGIN_API getParameterCount() override                        { return 1; }
        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 i) override  { return i == 0 ? &queue : nullptr; }
        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override   { return nullptr; }

    private:
        PointQueue& queue;
    };

    class NoteOns final : public StackObject<Vst::IEventList>
    {
    public:
        explicit NoteOns (std::initializer_list<int16> pitches)
        {
            for (const auto pitch : pitches)
            {
                Vst::Event e {};
                e.type = Vst::Event::kNoteOnEvent;
                e.noteOn.pitch = pitch;
                e.noteOn.velocity = 0.8f;
                e.noteOn.noteId = -1;
                events.push_back (e);
            }
        }

        int32 PLUGIN_API getEventCount() override   { return (int32) events.size(); }

        tresult PLUGIN_API getEvent (int32 index, Vst::Event& e) override
        {
            if (index < 0 || index >= getEventCount())
                return kInvalidArgument;

            e = events[(size_t) index];
            return kResultOk;
        }

        tresult PLUGIN_API addEvent (Vst::Event&) override   { return kNotImplemented; }

    private:
        std::vector<Vst::Event> events;
    };

    /** The host's component set up for blocks of at most `maxSamplesPerBlock` at 48 kHz, active and processing,
        playing into one stereo output of `capacity` samples a channel. */
    class SdkPlayer
    {
    public:
        SdkPlayer (SdkHost& hostToUse, int32 maxSamplesPerBlock, size_t capacity)
            : left (capacity), right (capacity), host (hostToUse)
        {
            if (! host.isReady() || host.component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) != kResultOk)
                return;

            Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxSamplesPerBlock, 48000.0 };

            if (processor->setupProcessing (setup) != kResultOk)
                return;

            host.component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
            host.component->activateBus (Vst::kEvent, Vst::kInput, 0, true);
            active = host.component->setActive (true) == kResultOk;

            if (active)
                processor->setProcessing (true);
        }

        ~SdkPlayer()
        {
            if (active)
            {
                processor->setProcessing (false);
                host.component->setActive (false);
            }

            if (processor != nullptr)
                processor->release();
        }

        bool isReady() const noexcept   { return active; }

        /** One block of `numSamples` into left and right. */
        tresult play (int32 numSamples, Vst::IParameterChanges* changes = nullptr, Vst::IEventList* events = nullptr)
        {
            float* channels[] { left.data(), right.data() };
            Vst::AudioBusBuffers output {};
            output.numChannels = 2;
            output.channelBuffers32 = channels;

            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = numSamples;
            data.numOutputs = 1;
            data.outputs = &output;
            data.inputParameterChanges = changes;
            data.inputEvents = events;
            return processor->process (data);
        }

        std::vector<float> left, right;

    private:
        SdkHost& host;
        Vst::IAudioProcessor* processor = nullptr;
        bool active = false;
    };

    float rmsOf (const std::vector<float>& samples, size_t from, size_t to)
    {
        double sum = 0.0;

        for (auto i = from; i < to; ++i)
            sum += (double) samples[i] * (double) samples[i];

        return (float) std::sqrt (sum / (double) (to - from));
    }
}

TEST (HostileHost, ALongBlockTakesEachParameterChangeAtItsOwnSample)
{
    SdkHost host;
    SdkPlayer player (host, 512, 4096);
    ASSERT_TRUE (player.isReady());

    // A chord held for a second in prepared-size blocks, so that it sounds steadily.
    NoteOns chord { 48, 55, 60 };
    ASSERT_EQ (player.play (512, nullptr, &chord), kResultOk);

    for (int block = 0; block < 94; ++block)
        player.play (512);

    // One block of 4096 whose middle turns the output level from its default (-8 dB) to its lowest (-36 dB).
    PointQueue quieter (PluginHost::vst3IdOf ("output"), { { 2048, 0.0 } });
    OneParameterChanges changes (quieter);
    ASSERT_EQ (player.play (4096, &changes), kResultOk);

    const auto before = rmsOf (player.left, 0, 2048), after = rmsOf (player.left, 2048, 4096);
    EXPECT_GT (before, 1.0e-4f);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (after / before), -28.0f, 3.0f);
}

TEST (HostileHost, AHostThatSetsUpNoMaximumBlockSizeGetsSoundInBlocksOfAnySize)
{
    // A maximum of 0 or less tells nothing of the blocks to come; the wrapper's scratch buffers once held that many
    // samples, and the first block wrote past them.
    for (const int32 maximum : { 0, -1 })
    {
        for (const int32 blockSize : { 64, 512, 4096 })
        {
            SCOPED_TRACE ("set up for " + std::to_string (maximum) + ", blocks of " + std::to_string (blockSize));
            SdkHost host;
            SdkPlayer player (host, maximum, (size_t) blockSize);
            ASSERT_TRUE (player.isReady());

            // Half a second of a chord, every block finite, the last one sounding.
            NoteOns chord { 48, 55, 60 };
            ASSERT_EQ (player.play (blockSize, nullptr, &chord), kResultOk);

            for (int played = blockSize; played < 24000; played += blockSize)
            {
                ASSERT_EQ (player.play (blockSize), kResultOk);

                for (const auto* channel : { &player.left, &player.right })
                    ASSERT_TRUE (std::all_of (channel->begin(), channel->end(), [] (float x) { return std::isfinite (x); }));
            }

            EXPECT_GT (rmsOf (player.left, 0, (size_t) blockSize), 1.0e-4f);
        }
    }
}
