#include "UserPresetFolder.h"
#include "FileNameOrder.h"
#include "PresetCategories.h"
#include "PresetXml.h"
#include "SafeFileIO.h"
#include "UntrustedXml.h"

#include <juce_data_structures/juce_data_structures.h>

#include <mutex>
#include <string_view>

namespace
{
    /*  JUCE builds the path on an empty file when the system names no application-data folder, which would
        put the presets at the file-system root. A folder that exists, or one that can be made inside an
        existing folder other than a file-system or drive root (a fresh Linux account has no ~/.config yet;
        Windows names no roaming folder that does not exist), is usable; anything else is not. */
    bool isUsableApplicationDataFolder (const juce::File& folder)
    {
        if (folder.getFullPathName().isEmpty())
            return false;

        if (folder.exists())
            return folder.isDirectory();

        const auto parent = folder.getParentDirectory();
        return parent.isDirectory() && ! parent.isRoot();
    }

    struct ApplicationDataOverride
    {
        std::mutex lock;
        std::optional<juce::File> folder;
    };

    ApplicationDataOverride& applicationDataOverride()
    {
        static ApplicationDataOverride applicationData;
        return applicationData;
    }

    juce::File applicationDataFolder()
    {
        {
            auto& applicationData = applicationDataOverride();
            const std::scoped_lock lock (applicationData.lock);

            if (applicationData.folder.has_value())
                return *applicationData.folder;
        }

        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    }
}

std::optional<juce::File> UserPresetFolder::overrideApplicationDataFolder (std::optional<juce::File> folder)
{
    auto& applicationData = applicationDataOverride();
    const std::scoped_lock lock (applicationData.lock);
    std::swap (applicationData.folder, folder);
    return folder;
}

juce::File UserPresetFolder::getPath()
{
    const auto applicationData = applicationDataFolder();

    if (! isUsableApplicationDataFolder (applicationData))
        return {};

    return applicationData.getChildFile ("Talvik Vurezar").getChildFile ("Veylith").getChildFile ("Presets");
}

juce::File UserPresetFolder::locate()
{
    const auto folder = getPath();

    if (folder != juce::File())
        folder.createDirectory();

    return folder;
}

juce::Array<PresetRecord> UserPresetFolder::scan (const juce::File& folder)
{
    juce::Array<PresetRecord> presets;

    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return presets;

    struct Entry
    {
        FileNameOrder::Key name;
        juce::File file;
    };

    std::vector<Entry> entries;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + fileExtension))
        entries.push_back ({ FileNameOrder::Key (file.getFileName()), file });

    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return a.name < b.name; });

    for (const auto& entry : entries)
        if (const auto record = readPresetFile (entry.file))
            presets.add (*record);

    return presets;
}

std::optional<PresetRecord> UserPresetFolder::parsePresetText (const juce::String& text)
{
    // The parser takes a tag's name straight after its '<', so a preset's text holds these bytes. One without
    // them (another document, notes, a binary file) is passed over before the check and the parser run on it.
    constexpr std::string_view presetStartTag ("<VEYLITH_PRESET");
    static_assert (presetStartTag.substr (1) == presetElementName);

    if (std::string_view (text.toRawUTF8()).find (presetStartTag) == std::string_view::npos)
        return std::nullopt;

    const auto xml = parseUntrustedXml (text);

    // Refused by the hardened reader, not XML, or another root element (letter case counts).
    if (xml == nullptr || xml->getTagName() != presetElementName)
        return std::nullopt;

    const auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid() || tree.getType().toString() != presetElementName)
        return std::nullopt;

    return presetFromValueTree (tree);
}

std::optional<PresetRecord> UserPresetFolder::readPresetFile (const juce::File& file)
{
    // Read as bounded text and parsed from the string: a link to a device or a huge file cannot stall us,
    // and the parser never gets the chance to open another file.
    const auto text = SafeFileIO::readTextFile (file, maxFileBytes);

    if (! text.has_value())
        return std::nullopt;

    auto record = parsePresetText (*text);

    if (! record.has_value())
        return std::nullopt;

    if (record->name.isEmpty())
        record->name = cleanPresetText (file.getFileNameWithoutExtension());

    if (record->category.isEmpty())
        record->category = PresetCategories::user;

    return record;
}

bool UserPresetFolder::writePresetFile (const PresetRecord& record, const juce::File& target)
{
    const auto xml = presetToXml (record);

    if (xml == nullptr)
        return false;

    juce::MemoryOutputStream text;
    xml->writeTo (text, juce::XmlElement::TextFormat());   // declaration, CR LF, attributes wrapped at 60

    return SafeFileIO::replaceFileContent (target, text.getData(), text.getDataSize());
}

juce::File UserPresetFolder::withPresetExtension (const juce::File& file)
{
    return file.hasFileExtension (fileExtension) ? file : file.withFileExtension (fileExtension);
}

juce::File UserPresetFolder::proposedFileFor (const juce::File& folder, const juce::String& presetName)
{
    if (folder.getFullPathName().isEmpty())
        return {};

    const auto legalName = juce::File::createLegalFileName (presetName);
    const auto fallback = folder.getChildFile (juce::String (fallbackFileName) + fileExtension);

    if (legalName.trim().isEmpty())
        return fallback;

    // Joined by hand: getChildFile would still honour a leading "~" or a name made only of dots.
    const auto fileName = legalName + fileExtension;
    const juce::File candidate (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);

    if (candidate.getParentDirectory() != folder || candidate.getFileName() != fileName)
        return fallback;

    return candidate;
}
