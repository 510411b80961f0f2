/*  Writes the factory override bank source (presets/FactoryOverrideBank.cpp): the bank's XML text, made from the
    built factory records and the bank edits of FactoryPresetTable.h. Run it after changing either and commit the
    result:  veylith_make_override_bank presets/FactoryOverrideBank.cpp

    Each bank record is its built preset with the edit applied, then put in the form a sound has after a trip through
    the host parameters: the envelope on the parameters' 0.001 steps and the five amounts other than chorusAmount at
    three decimals. Everything else stays as built. */

#include "EnvelopeCurves.h"
#include "FactoryPresetTable.h"
#include "PresetXml.h"

#include <cmath>
#include <cstring>
#include <iostream>
#include <type_traits>

namespace
{
    float onParameterStep (float normalised)        { return 0.001f * std::floor (normalised / 0.001f + 0.5f); }
    float toThreeDecimals (float value)             { return (float) (std::round ((double) value * 1000.0) / 1000.0); }

    double fieldValue (const PresetRecord& record, const char* id)
    {
        double result = 0.0;

        forEachPresetField (record, [&] (const char* name, const auto& field)
        {
            if constexpr (! std::is_same_v<std::decay_t<decltype (field)>, juce::String>)
                if (std::strcmp (id, name) == 0)
                    result = (double) field;
        });

        return result;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: veylith_make_override_bank <output .cpp>\n";
        return 2;
    }

    juce::XmlElement bank ("VEYLITH_FACTORY_OVERRIDE_BANK");
    bank.setAttribute ("plugin", "Veylith");
    bank.setAttribute ("formatVersion", 1);

    for (const auto& edit : FactoryPresetTable::bankEdits)
    {
        auto record = buildFactoryPreset (getFactoryPresetDefinition (edit.factoryIndex));

        for (const auto& change : edit.changes)
        {
            if (change.field == nullptr)
                continue;

            // An edit that changes nothing is a mistake in the table.
            if (fieldValue (record, change.field) == (double) change.value && std::strcmp (change.field, "chorus") != 0)
            {
                std::cerr << record.name << ": " << change.field << " already has that value\n";
                return 1;
            }

            if (! applyFactoryAdjustment (record, change))
            {
                std::cerr << record.name << ": no field " << change.field << "\n";
                return 1;
            }
        }

        using namespace EnvelopeCurves;
        record.attack = normalisedToAttack (onParameterStep (attackToNormalised (record.attack)));
        record.decay = normalisedToDecay (onParameterStep (decayToNormalised (record.decay)));
        record.sustain = normalisedToSustain (onParameterStep (sustainToNormalised (record.sustain)));
        record.release = normalisedToRelease (onParameterStep (releaseToNormalised (record.release)));

        for (auto* amount : { &record.ensembleAmount, &record.dimensionAmount, &record.reverbAmount,
                              &record.sparkleAmount, &record.glowAmount })
            *amount = toThreeDecimals (*amount);

        auto element = presetToXml (record);
        element->setAttribute ("factoryIndex", edit.factoryIndex);
        element->setAttribute ("factoryName", record.name);
        element->setAttribute ("factoryCategory", record.category);
        bank.addChildElement (element.release());
    }

    juce::MemoryOutputStream xml;
    juce::XmlElement::TextFormat format;
    format.newLineChars = "\n";
    format.lineWrapLength = 60;
    bank.writeTo (xml, format);

    juce::String source;
    source << "// The factory override bank: whole records for 21 factory slots, applied once when the factory set is built.\n"
              "// Made by veylith_make_override_bank from the factory table and its bank edits; regenerate it, don't edit it.\n"
              "#include \"FactoryPresets.h\"\n"
              "\n"
              "namespace\n"
              "{\n"
              "    const char bankText[] = R\"bank(" << xml.toString() << ")bank\";\n"
              "}\n"
              "\n"
              "juce::String getFactoryOverrideBankText()\n"
              "{\n"
              "    return juce::String::fromUTF8 (bankText, (int) sizeof (bankText) - 1);\n"
              "}\n";

    juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (! output.replaceWithText (source, false, false, "\n"))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "wrote " << output.getFullPathName() << " (" << xml.getDataSize() << " bytes of XML)\n";
    return 0;
}
