/*
 * Tests the state block the processor hands the host: four magic bytes, a little-endian length,
 * the XML text and a closing zero byte. They check that a fresh instance writes that layout, that
 * a new instance restores the same sound and the same bytes, and that a restore picks its sound
 * from the captured record or else from the stored index. Damaged, malformed or hostile blocks
 * must leave the state exactly as it was, and odd values, duplicates and names must come back in a
 * form the next save can carry. Each test holds a TemporaryHome, made before any processor, for
 * its whole length.
 */
#include "HostileXml.h"
#include "RecordComparison.h"
#include "PresetXml.h"
#include "StateBlock.h"
#include "StateBlockFraming.h"
#include "TestSupport.h"
#include "VeylithAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // Returns whatever getStateInformation wrote; tests compare these blocks byte for byte, so two
    // equal blocks mean two equal saved states.
    juce::MemoryBlock stateOf (VeylithAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    // Passes the block's bytes and size straight to setStateInformation; the size is cast to int
    // because that call takes one.
    void restore (VeylithAudioProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    using StateBlockFraming::frame;
    using StateBlockFraming::textOf;

    // Parses only the text part of a framed block and gives null when it does not parse; callers
    // after the first test dereference the result unchecked, so they rely on the processor's own
    // blocks being well formed.
    std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
    {
        return juce::parseXML (textOf (block));
    }

    // The XML declaration the framing writes, put before hand-built texts so they start as the
    // processor's own do.
    juce::String header()   { return StateBlockFraming::xmlHeader(); }

    // The -1 fallback keeps an unknown id from passing as a plausible parameter value.
    float parameter (VeylithAudioProcessor& p, const char* id)   { return p.getFloatParameter (id, -1.0f); }

    // An exact comparison of the normalised value with the default, which a restore that sets the
    // default meets; the parameter is dereferenced unchecked, so the id must exist.
    bool atDefault (VeylithAudioProcessor& p, const char* id)
    {
        auto* param = p.getParameterState().getParameter (id);
        return param->getValue() == param->getDefaultValue();
    }

    /** Counts the change gestures the processor reports to the host. */
    struct GestureCounter : juce::AudioProcessorListener
    {
        // Registered here and removed in the destructor, so only gestures during this object's
        // life are counted.
        explicit GestureCounter (juce::AudioProcessor& p) : processor (p)   { processor.addListener (this); }
        ~GestureCounter() override                                         { processor.removeListener (this); }

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        // Only the start of a gesture is counted; value changes are ignored, so a restore that
        // changes values without a gesture still counts zero.
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override   { ++gestures; }

        juce::AudioProcessor& processor;
        int gestures = 0;
    };

    /** A sound that only the captured record can bring back: off the library, record-only fields changed. */
    void makeUnusualSound (VeylithAudioProcessor& processor)
    {
        // Starts from a library preset, then changes fields the parameter tree does not hold
        // (name, category, cutoff, seed, unison voices) and three parameters, so index and
        // parameters alone cannot rebuild this sound.
        processor.selectPresetByIndex (12);
        auto record = processor.getCurrentPreset();
        record.name = "Hand Made";
        record.category = "Night";
        record.cutoff = 555.5f;
        record.seed = 987654321;
        record.unisonVoices = 9;
        processor.applyPreset (record);
        processor.setFloatParameter ("output", 0.3f);
        processor.setBoolParameter ("quenraMode", true);
        processor.setFloatParameter ("tone", 0.77f);
    }
}

TEST (StateBlock, FreshInstanceWritesTheSpecifiedLayout)
{
    const TemporaryHome home;
    VeylithAudioProcessor processor;

    juce::MemoryBlock block;
    // If the state were appended, the block would keep these 100000 bytes and the length and
    // end-byte checks below would fail.
    block.setSize (100000, true);   // former content is replaced, not appended to
    processor.getStateInformation (block);

    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String ((const char*) bytes, 4), "VC2!");
    // Of a block of N bytes, 4 are magic, 4 the length and 1 the closing zero, so the length field
    // is N - 9: the text alone, without its terminator.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = textOf (block);
    // Bookkeeping attributes come first in this order, then the parameters, starting with "air".
    EXPECT_TRUE (text.startsWith (header() + "<Parameters factoryPresetIndex=\"0\" currentPresetIsFactory=\"1\" "
                                             "presetStateVersion=\"2\"><PARAM id=\"air\" value=\"")) << text;
    // The text is written on one line, with no carriage return or line feed anywhere.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.contains ("<PARAM id=\"quenraMode\" value=\"0.0\"/>"));
    EXPECT_TRUE (text.endsWith ("/></Parameters>"));

    const auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    // The captured record is the last child, after the parameters; index 26 is still a PARAM.
    EXPECT_EQ (xml->getNumChildElements(), 28);
    EXPECT_EQ (xml->getChildElement (26)->getTagName(), "PARAM");
    const auto* captured = xml->getChildElement (27);
    EXPECT_EQ (captured->getTagName(), "VEYLITH_PRESET");
    EXPECT_EQ (captured->getStringAttribute ("name"), "First Light Pad");
    EXPECT_EQ (captured->getStringAttribute ("category"), "Ambient Pads");
    EXPECT_EQ (captured->getNumAttributes(), 92);
}

TEST (StateBlock, BookkeepingFollowsTheCurrentPreset)
{
    const TemporaryHome home;
    VeylithAudioProcessor processor;

    processor.selectPresetByIndex (3);
    auto xml = xmlOf (stateOf (processor));
    EXPECT_EQ (xml->getStringAttribute ("factoryPresetIndex"), "3");
    EXPECT_EQ (xml->getStringAttribute ("currentPresetIsFactory"), "1");
    EXPECT_EQ (xml->getStringAttribute ("presetStateVersion"), "2");
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1)->getStringAttribute ("name"), "Soft Cathedral");

    // A default-constructed record applied directly comes from no library slot, so the index
    // becomes -1 and the factory mark 0.
    PresetRecord generated;
    generated.name = "Dawn Veil 1";
    processor.applyPreset (generated);
    xml = xmlOf (stateOf (processor));
    EXPECT_EQ (xml->getStringAttribute ("factoryPresetIndex"), "-1");
    EXPECT_EQ (xml->getStringAttribute ("currentPresetIsFactory"), "0");
}

TEST (StateBlock, ANewInstanceRestoresTheSameSoundAndTheSameBytesWithoutGestures)
{
    const TemporaryHome home;
    juce::MemoryBlock saved;
    PresetRecord savedSound;

    {
        VeylithAudioProcessor original;
        makeUnusualSound (original);
        saved = stateOf (original);
        savedSound = original.captureCurrentPreset();
    }

    VeylithAudioProcessor restored;
    // Called before the counter exists, so whatever it sets off is not counted.
    restored.takePendingPreset();
    const GestureCounter counter (restored);
    restore (restored, saved);

    // A restore is the host's own action, so it must report no gesture back to it.
    EXPECT_EQ (counter.gestures, 0);
    // Saving right after the restore gives back the original bytes exactly.
    EXPECT_EQ (stateOf (restored), saved);
    // Both the record held and a fresh capture of the live parameters must match the saved sound.
    EXPECT_EQ (firstDifference (restored.getCurrentPreset(), savedSound), juce::String());
    EXPECT_EQ (firstDifference (restored.captureCurrentPreset(), savedSound), juce::String());
    EXPECT_EQ (restored.getCurrentPresetName(), "Hand Made");
    EXPECT_EQ (restored.getCurrentPresetCategory(), "Night");
    EXPECT_EQ (restored.getCurrentPresetIndex(), -1);
    EXPECT_FALSE (restored.isCurrentPresetFactory());
    EXPECT_NEAR (parameter (restored, "output"), 0.3f, 1e-6f);
    EXPECT_TRUE (restored.getBoolParameter ("quenraMode", false));
    EXPECT_NEAR (parameter (restored, "tone"), 0.77f, 1e-6f);
    EXPECT_EQ (restored.getParameterState().state.getType().toString(), "Parameters");
}

TEST (StateBlock, ARestoreReachesTheEngineOnlyThroughTheHandOver)
{
    const TemporaryHome home;
    VeylithAudioProcessor source;
    makeUnusualSound (source);
    const auto block = stateOf (source);

    VeylithAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    // Taken after prepareToPlay, so it is the preset the engine holds before any restore.
    const auto engineBefore = processor.getEngine().getPreset();

    restore (processor, block);
    // The restore alone must leave the engine's preset untouched.
    EXPECT_EQ (firstDifference (processor.getEngine().getPreset(), engineBefore), juce::String());

    // The next block takes the whole record at its start.
    juce::AudioBuffer<float> buffer (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (firstDifference (processor.getEngine().getPreset(), processor.getCurrentPreset()), juce::String());
    EXPECT_EQ (processor.getEngine().getPreset().cutoff, 555.5f);
    // The engine's master level follows the restored record's gain.
    EXPECT_FLOAT_EQ (processor.getEngine().getMasterLevel(), processor.getCurrentPreset().gain);
}

TEST (StateBlock, WithoutACapturedSoundTheStoredIndexSelectsAPreset)
{
    const TemporaryHome home;

    // The stored index text is read leniently (" +38" selects 38); an index that names no preset
    // keeps the current one, here preset 2, yet is reported as stored, and "99999999999" is held
    // at the largest int.
    struct Case { const char* index; const char* expectedName; int expectedIndex; bool factory; };
    const Case cases[] = {
        { "0",    "First Light Pad", 0,  true },
        { "5",    "Pastel Orbit",   5,   true },
        { "63",   "Pressure Halo",  63,  true },
        { " +38", "Tidal Chords",   38,  true },
        { "64",   "Cloud Memory",   64,  true },    // names no preset: the current one stays
        { "200",  "Cloud Memory",   200, true },
        { "-7",   "Cloud Memory",   -7,  true },
        { "99999999999", "Cloud Memory", std::numeric_limits<int>::max(), true },
    };

    for (const auto& c : cases)
    {
        VeylithAudioProcessor processor;
        processor.selectPresetByIndex (2);
        // Set away from its default so the check below shows the restore resets a parameter the
        // block leaves out, rather than keeping this value.
        processor.setFloatParameter ("output", 0.9f);

        restore (processor, frame (header() + "<Parameters factoryPresetIndex=\"" + c.index + "\">"
                                   "<PARAM id=\"width\" value=\"0.125\"/><PARAM id=\"quenraMode\" value=\"1\"/></Parameters>"));

        EXPECT_EQ (processor.getCurrentPresetName(), c.expectedName) << c.index;
        EXPECT_EQ (processor.getCurrentPresetIndex(), c.expectedIndex) << c.index;
        EXPECT_EQ (processor.isCurrentPresetFactory(), c.factory) << c.index;

        // The stored tree then sets every parameter: the stored ones, and defaults for the rest.
        EXPECT_NEAR (parameter (processor, "width"), 0.125f, 1e-6f);
        EXPECT_TRUE (processor.getBoolParameter ("quenraMode", false));
        EXPECT_TRUE (atDefault (processor, "output"));
        EXPECT_TRUE (atDefault (processor, "tone"));
    }
}

TEST (StateBlock, ACapturedSoundComesBackUnderItsOwnNameWhateverTheIndexSays)
{
    const TemporaryHome home;
    VeylithAudioProcessor processor;

    // The lowercase tag is skipped, the first VEYLITH_PRESET is taken and the later "Stale" one
    // ignored; the stored index 3 and the mark "yes" are kept although the sound is not preset
    // 3's.
    restore (processor, frame (header() + "<Parameters factoryPresetIndex=\"3\" currentPresetIsFactory=\"yes\">"
                               "<veylith_preset name=\"Not Me\"/>"
                               "<VEYLITH_PRESET name=\"X\" category=\"Y\" cutoff=\"1e39\" tone=\"nan\"/>"
                               "<VEYLITH_PRESET name=\"Stale\"/></Parameters>"));

    EXPECT_EQ (processor.getCurrentPresetName(), "X");
    EXPECT_EQ (processor.getCurrentPresetCategory(), "Y");
    EXPECT_EQ (processor.getCurrentPresetIndex(), 3);
    EXPECT_TRUE (processor.isCurrentPresetFactory());
    // The out-of-range cutoff and the nan tone come back as 3200 and 0.5.
    EXPECT_EQ (processor.getCurrentPreset().cutoff, 3200.0f);   // repaired by the reader
    EXPECT_EQ (processor.getCurrentPreset().tone, 0.5f);

    // Only one captured sound is ever saved, and it is the current one.
    const auto xml = xmlOf (stateOf (processor));
    // Counts captured records in the next save: the hostile block held three tags, only one of
    // them exact.
    int captured = 0;

    for (auto* child : xml->getChildIterator())
        captured += child->getTagName() == "VEYLITH_PRESET" ? 1 : 0;

    EXPECT_EQ (captured, 1);
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1)->getStringAttribute ("name"), "X");
}

TEST (StateBlock, TheFactoryMarkOfACapturedSoundReadsAlikeOnEveryPlatformAndSavesAsOneOrZero)
{
    const TemporaryHome home;

    // What JUCE read through the C library's atoi: the platforms agree up to the 64-bit range and not beyond it.
    const struct { const char* stored; bool factory; } cases[] = {
        { "1", true },                           { "0", false },                        { "yes", true },
        { "4294967296", false },                 { "9223372036854775808", true },       { "18446744073709551616", true },
        { "99999999999999999999999", true },     { "-18446744073709551617", false },    { "-99999999999999999999999", false },
    };

    for (const auto& c : cases)
    {
        VeylithAudioProcessor processor;
        restore (processor, frame (header() + "<Parameters factoryPresetIndex=\"4\" currentPresetIsFactory=\"" + c.stored
                                   + "\"><VEYLITH_PRESET name=\"Kept\"/></Parameters>"));

        ASSERT_EQ (processor.getCurrentPresetName(), "Kept");
        EXPECT_EQ (processor.isCurrentPresetFactory(), c.factory) << c.stored;
        EXPECT_EQ (xmlOf (stateOf (processor))->getStringAttribute ("currentPresetIsFactory"), juce::String (c.factory ? "1" : "0"))
            << c.stored;
    }
}

TEST (StateBlock, BlocksWithoutTheFormAreIgnored)
{
    const TemporaryHome home;
    VeylithAudioProcessor processor;
    makeUnusualSound (processor);
    const auto before = stateOf (processor);
    const auto preset = processor.getCurrentPreset();

    // Changes the last magic byte, leaving the length and text valid.
    auto wrongMagic = frame (header() + "<Parameters factoryPresetIndex=\"5\"/>");
    static_cast<char*> (wrongMagic.getData())[3] = '?';

    // A byte that starts a two-byte sequence, followed by one that cannot continue it.
    auto malformed = frame (header() + "<Parameters factoryPresetIndex=\"5\"><PARAM id=\"drift\" value=\"?.25\"/></Parameters>");
    auto* malformedBytes = static_cast<char*> (malformed.getData());
    *std::find (malformedBytes, malformedBytes + malformed.getSize(), '?') = '\xc9';

    // Empty; a header with a length of 5 and no text; wrong magic; lengths of 0, -1 and the
    // smallest int32; no XML; a wrong root; an unclosed root; an entity bomb; deep nesting; a
    // length cutting the text short; malformed UTF-8; a duplicated attribute.
    const juce::MemoryBlock blocks[] = {
        {},
        juce::MemoryBlock ("VC2!\x05\0\0\0", 8),
        wrongMagic,
        frame (header() + "<Parameters factoryPresetIndex=\"5\"/>", 0),
        frame (header() + "<Parameters factoryPresetIndex=\"5\"/>", -1),
        frame (header() + "<Parameters factoryPresetIndex=\"5\"/>", std::numeric_limits<juce::int32>::min()),
        frame ("factoryPresetIndex=5"),
        frame (header() + "<Foo factoryPresetIndex=\"5\"/>"),
        frame (header() + "<Parameters factoryPresetIndex=\"5\">"),
        frame (HostileXml::entityBomb ("Parameters", "factoryPresetIndex")),
        frame (header() + "<Parameters factoryPresetIndex=\"5\">" + HostileXml::deepNesting() + "</Parameters>"),
        frame (header() + "<Parameters factoryPresetIndex=\"5\"/>", 20),   // the length cuts the text short
        malformed,
        frame (header() + "<Parameters factoryPresetIndex=\"5\"><PARAM id=\"attack\" value=\"0.1\" value=\"0.9\"/></Parameters>"),
    };

    for (const auto& block : blocks)
    {
        restore (processor, block);
        // Each block must change neither the saved bytes nor the record, not even in part, so a
        // rejected block is all-or-nothing.
        EXPECT_EQ (stateOf (processor), before) << textOf (block).substring (0, 80);
        EXPECT_EQ (firstDifference (processor.getCurrentPreset(), preset), juce::String());
    }

    // Null data with a non-zero size is ignored as well.
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (stateOf (processor), before);
}

TEST (StateBlock, AcceptsTheRootInAnyLetterCaseButKeepsTheParameterStateType)
{
    const TemporaryHome home;

    // The root's letter case is not checked, but the parameter state keeps its own type, so the
    // next save writes "Parameters".
    for (const auto* root : { "PARAMETERS", "parameters" })
    {
        VeylithAudioProcessor processor;
        restore (processor, frame (header() + "<" + root + " factoryPresetIndex=\"5\"/>"));

        EXPECT_EQ (processor.getCurrentPresetName(), "Pastel Orbit") << root;
        EXPECT_EQ (processor.getParameterState().state.getType().toString(), "Parameters");
        EXPECT_EQ (xmlOf (stateOf (processor))->getTagName(), "Parameters");
    }
}

TEST (StateBlock, ALengthFieldBeyondTheDataIsCutToTheData)
{
    const TemporaryHome home;
    VeylithAudioProcessor source;
    source.selectPresetByIndex (40);
    auto block = stateOf (source);

    // A host that keeps its own data after the block, and a length field that claims more than there is.
    auto lying = block;
    // The length field claims 1000 bytes more than the block holds.
    StateBlockFraming::setLengthField (lying, (juce::uint32) block.getSize() + 1000);
    // Trailing host data after the block; its own length field is unchanged, so the reader must
    // stop at the length, and for the lying copy cut the length to the data.
    block.append ("\0\0\0\0\0\0\0\0JUCEPrivateData", 23);

    for (const auto& b : { block, lying })
    {
        VeylithAudioProcessor processor;
        restore (processor, b);
        EXPECT_EQ (processor.getCurrentPresetName(), "Obsidian Pad");
        EXPECT_EQ (processor.getCurrentPresetIndex(), 40);
    }
}

TEST (StateBlock, NonFiniteParameterValuesFallBackToTheDefault)
{
    const TemporaryHome home;
    VeylithAudioProcessor processor;

    restore (processor, frame (header() + "<Parameters factoryPresetIndex=\"-1\">"
                               "<PARAM id=\"tone\" value=\"nan\"/><PARAM id=\"width\" value=\"-inf\"/>"
                               "<PARAM id=\"output\" value=\"inf\"/><PARAM id=\"depth\" value=\"0.25\"/>"
                               "<VEYLITH_PRESET name=\"N\"/></Parameters>"));

    EXPECT_TRUE (atDefault (processor, "tone"));
    EXPECT_TRUE (atDefault (processor, "width"));
    EXPECT_TRUE (atDefault (processor, "output"));
    EXPECT_NEAR (parameter (processor, "depth"), 0.25f, 1e-6f);

    // Defaults here are finite, so a non-finite stored value cannot pass through to the parameter.
    for (const auto* id : { "tone", "width", "output" })
        EXPECT_TRUE (std::isfinite (parameter (processor, id))) << id;

    const auto text = textOf (stateOf (processor));

    // The next save holds no non-finite spelling at all.
    for (const auto* nonFinite : { "\"nan\"", "\"-nan\"", "\"inf\"", "\"-inf\"" })
        EXPECT_FALSE (text.contains (nonFinite)) << nonFinite;
}

TEST (StateBlock, AParameterTheBlockLeavesOutGoesToItsDefaultAndTheNextSaveCarriesIt)
{
    const TemporaryHome home;
    VeylithAudioProcessor processor, reloaded;
    stateOf (processor);   // the parameter state has written every value it holds

    restore (processor, frame (header() + "<Parameters><PARAM id=\"width\" value=\"0.125\"/><VEYLITH_PRESET name=\"N\"/></Parameters>"));
    const auto saved = stateOf (processor);
    // Set away from its default first, so the check below shows the saved block itself carries
    // tone's default.
    reloaded.setFloatParameter ("tone", 0.77f);
    restore (reloaded, saved);

    EXPECT_TRUE (atDefault (processor, "tone"));
    EXPECT_TRUE (atDefault (reloaded, "tone"));
    // The reloaded instance writes the same text as the block it restored.
    EXPECT_EQ (textOf (stateOf (reloaded)), textOf (saved));
}

TEST (StateBlock, OnlyTheFirstParameterOfEachKnownIdComesBackAndTheNextSaveIsTheUsualOne)
{
    const TemporaryHome home;

    const juce::String clean = header() + "<Parameters factoryPresetIndex=\"-1\" currentPresetIsFactory=\"0\">"
                                          "<PARAM id=\"output\" value=\"0.25\"/><PARAM id=\"width\" value=\"0.125\"/>"
                                          "<VEYLITH_PRESET name=\"N\"/></Parameters>";

    // The same state, with what a damaged or hostile project adds: copies of a parameter (3,000 of them would make
    // every later save 30 times its size), IDs no parameter has, other elements that carry an id, extra attributes.
    const auto hostile = clean.replace ("<PARAM id=\"width\" value=\"0.125\"/>",
                                        "<PARAM id=\"width\" value=\"0.125\" junk=\"j\"><x/></PARAM>"
                                        + juce::String::repeatedString ("<PARAM id=\"output\" value=\"0.9\"/>", 3000)
                                        + "<PARAM id=\"nonsense\" value=\"0.5\"/><Foo id=\"tone\" value=\"0.1\"/>"
                                          "<param id=\"depth\" value=\"0.2\"/><PARAM value=\"0.3\"/>")
                              .replace ("<Parameters ", "<Parameters junk=\"j\" ");

    // The clean block restored into its own instance gives the text a hostile restore must
    // reproduce.
    VeylithAudioProcessor expected, processor;
    restore (expected, frame (clean));
    restore (processor, frame (hostile));

    // The first output value wins over the 3,000 later copies.
    EXPECT_NEAR (parameter (processor, "output"), 0.25f, 1e-6f);
    EXPECT_NEAR (parameter (processor, "width"), 0.125f, 1e-6f);
    EXPECT_TRUE (atDefault (processor, "tone"));
    // The lowercase "param" element does not count, so depth stays at its default.
    EXPECT_TRUE (atDefault (processor, "depth"));
    // Extra attributes, children, copies, unknown ids and other elements must all be dropped from
    // the next save.
    EXPECT_EQ (textOf (stateOf (processor)), textOf (stateOf (expected)));
}

TEST (StateBlock, NamesAreReadAsTextThatTheNextSaveCanCarry)
{
    const TemporaryHome home;

    // U+FFFD is what the reader puts in place of each character a name cannot carry.
    const auto replacement = juce::String::charToString ((juce::juce_wchar) 0xfffd);
    // 400,000 two-byte characters, expected cut to the first maxPresetTextLength of them.
    const auto longName = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 400000);

    struct Case { const char* what; juce::String text, expected; };
    const Case cases[] = {
        { "an encoded surrogate",  juce::String::fromUTF8 ("Cloud \xed\xa0\x80 Pad"),  "Cloud " + replacement + " Pad" },
        { "control characters",    "Bell&#1;Pad&#x1F;",                               "Bell" + replacement + "Pad" + replacement },
        { "non-characters",        "&#xFFFE;Keys&#xFFFF;",                            replacement + "Keys" + replacement },
        { "line breaks and tabs",  "A&#9;B&#10;C&#13;D",                              "A\tB\nC\rD" },
        { "any other script",      juce::String::fromUTF8 ("\xe2\x98\x85 Pad \xf0\x9f\x8e\xb9"), juce::String::fromUTF8 ("\xe2\x98\x85 Pad \xf0\x9f\x8e\xb9") },
        { "400,000 characters",    longName,                                          longName.substring (0, maxPresetTextLength) },
    };

    VeylithAudioProcessor processor;

    for (const auto& c : cases)
    {
        // Each restore sets only the name or only the category; both the reported value and the
        // record's field must agree.
        restore (processor, frame (header() + "<Parameters><VEYLITH_PRESET name=\"" + c.text + "\"/></Parameters>"));
        EXPECT_EQ (processor.getCurrentPresetName(), c.expected) << c.what;
        EXPECT_EQ (processor.getCurrentPreset().name, c.expected) << c.what;

        restore (processor, frame (header() + "<Parameters><VEYLITH_PRESET category=\"" + c.text + "\"/></Parameters>"));
        EXPECT_EQ (processor.getCurrentPresetCategory(), c.expected) << c.what;
        EXPECT_EQ (processor.getCurrentPreset().category, c.expected) << c.what;
    }
}
