#include "HostPlatform.h"
#include "PluginHost.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <gtest/gtest.h>

#include <atomic>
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

    juce::MemoryBlock bypassData (bool bypassed)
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

        /** Calls setComponentState as a host's preset load does, noting that it is on the stack. */
        void restore (Vst::IEditController& controller, IBStream& state)
        {
            restoringThread = std::this_thread::get_id();
            insideSetComponentState = true;
            controller.setComponentState (&state);
            insideSetComponentState = false;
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
    handler.restore (*host.controller, *state);   // JUCE's controller answers "not implemented" when it is done
    state->release();

    EXPECT_FALSE (handler.arrivedInsideTheCall);

    // The report still comes, from the plug-in's message thread (on Windows the host's, whose loop runs meanwhile),
    // with the same flag as before.
    PluginHost::runMessagesUntil ([&] { return (handler.receivedFlags & Vst::kParamValuesChanged) != 0; });

    EXPECT_EQ (handler.receivedFlags.load(), (int32) Vst::kParamValuesChanged);

    host.controller->setComponentHandler (nullptr);
}
