#include "UserPresetFolder.h"
#include "FileNameOrder.h"
#include "PresetCategories.h"
#include "PresetXml.h"
#include "SafeFileIO.h"
#include "UntrustedXml.h"

#include <juce_data_structures/juce_data_structures.h>

#include <mutex>
#include <string_view>
#include <unordered_map>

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

    /** The record of a preset file's text, or nothing. A preset that names itself nothing takes the file's name. */
    std::optional<PresetRecord> presetFromFileText (const juce::String& text, const juce::File& file)
    {
        auto record = UserPresetFolder::parsePresetText (text);

        if (! record.has_value())
            return std::nullopt;

        if (record->name.isEmpty())
            record->name = cleanPresetText (file.getFileNameWithoutExtension());

        if (record->category.isEmpty())
            record->category = PresetCategories::user;

        return record;
    }

    /** What a listing tells of a file without opening it: a file whose stamp is what it was when it was read holds
        what it held then. */
    struct FileStamp
    {
        juce::int64 size = 0;
        juce::Time modified;

        bool operator== (const FileStamp& other) const   { return size == other.size && modified == other.modified; }
    };

    // File systems keep modification times to the second (JUCE on Linux) or two (FAT): a file read within that
    // span of its last change could change again unseen.
    constexpr int racySeconds = 2;

    struct ListedFile
    {
        FileNameOrder::Key key;   // the name, and its fold made once rather than at every comparison
        juce::File file;
        FileStamp stamp;
    };

    /** The preset files directly in the folder, in FileNameOrder. */
    std::vector<ListedFile> listInNameOrder (const juce::File& folder)
    {
        std::vector<ListedFile> listed;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, juce::String ("*") + UserPresetFolder::fileExtension,
                                                                juce::File::findFiles))
            listed.push_back ({ FileNameOrder::Key (entry.getFile().getFileName()), entry.getFile(),
                                { entry.getFileSize(), entry.getModificationTime() } });

        std::sort (listed.begin(), listed.end(), [] (const ListedFile& a, const ListedFile& b) { return a.key < b.key; });
        return listed;
    }

    struct ReadFile
    {
        FileStamp stamp;
        std::optional<PresetRecord> record;   // nothing: the file is no preset
    };

    /*  What the scans read of the files of the folder scanned last, shared by every plug-in instance in the process
        (which may be made on several threads; the audio thread never scans), so that an instance reads again only
        the files that changed since an earlier one read them, and gets the same lists as if it had read them all.
        Only the folder scanned last is kept: the plug-in scans one, and tests and tools that scan others leave no
        more behind than that one. */
    struct EarlierReads
    {
        std::mutex lock;
        juce::File folder;
        std::unordered_map<juce::String, ReadFile> files;
    };

    EarlierReads& earlierReads()
    {
        static EarlierReads reads;
        return reads;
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

    // One scan at a time: a later instance waits for what an earlier one is reading rather than reading it too.
    auto& earlier = earlierReads();
    const std::scoped_lock lock (earlier.lock);
    const auto trustedUntil = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (racySeconds);

    if (earlier.folder != folder)
        earlier.files.clear();

    const auto listed = listInNameOrder (folder);
    presets.ensureStorageAllocated ((int) listed.size());

    // What this scan leaves for the next: the files it listed, and nothing of files that have gone. Each earlier
    // read is taken out of the earlier ones as it is used, so nothing half moved is ever left there.
    std::unordered_map<juce::String, ReadFile> reads (listed.size());

    for (const auto& entry : listed)
    {
        std::optional<ReadFile> read;

        if (auto known = earlier.files.extract (entry.key.name); ! known.empty() && known.mapped().stamp == entry.stamp)
            read = std::move (known.mapped());

        if (! read.has_value())
        {
            const auto text = SafeFileIO::readTextFile (entry.file, maxFileBytes);

            // A file that could not be read (in use, not permitted) is tried again next time, whatever its stamp.
            if (! text.has_value())
                continue;

            read = ReadFile { entry.stamp, presetFromFileText (*text, entry.file) };
        }

        if (read->record.has_value())
            presets.add (*read->record);

        // A file changed in the last moments may change again without its stamp changing; it is read again next time.
        if (entry.stamp.modified < trustedUntil)
            reads.emplace (entry.key.name, std::move (*read));
    }

    earlier.folder = folder;
    earlier.files = std::move (reads);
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

    return presetFromFileText (*text, file);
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
