#pragma once

#include "PresetRecord.h"

#include <juce_core/juce_core.h>

#include <optional>

/*  The per-user folder of ".vypreset" files and the reading and writing of one such file.

    Everything here may meet files that someone else put in the folder, so a file is read as bounded text
    and parsed by the hardened XML reader; a file that is not a preset is skipped, never fatal. */
struct UserPresetFolder
{
    static constexpr const char* fileExtension = ".vypreset";
    static constexpr const char* fallbackFileName = "Veylith Preset";
    static constexpr size_t maxFileBytes = 1 << 20;

    /** The user application-data folder / "Talvik Vurezar" / "Veylith" / "Presets", without creating it;
        the empty file when the user has no usable application-data folder. */
    static juce::File getPath();

    /** getPath(), creating the folder and its missing parents. The empty file when there is none to create. */
    static juce::File locate();

    /** For tests only; the plug-in never calls it. From now on, for the whole process, getPath() takes this folder
        as the user application-data folder (the empty file: as if the system named none), or with nothing the
        system's again. Windows names the roaming folder from the user's registry, not from anything a test may
        change, so this is how a test keeps away from the user's own presets. Returns what it replaces. */
    static std::optional<juce::File> overrideApplicationDataFolder (std::optional<juce::File> folder);

    /** The records of every readable preset file directly in the folder, ordered by file name with letter case
        ignored (FileNameOrder) so the combined indices are the same on every machine. A file that an earlier scan
        of the folder in this process read is not read again while its size and modification time are as they were
        then. */
    static juce::Array<PresetRecord> scan (const juce::File& folder);

    /** The sanitised record of a preset file, or nothing when the file is not one. An empty name becomes the
        file's name without extension, an empty category "User". */
    static std::optional<PresetRecord> readPresetFile (const juce::File& file);

    /** The record from a preset document's text (name and category as they stand), or nothing. */
    static std::optional<PresetRecord> parsePresetText (const juce::String& text);

    /** Writes the record as a preset document (declaration, CR LF line ends, wrapped attributes) through a
        temporary file. Returns false when the write fails; the old file is then left as it was. */
    static bool writePresetFile (const PresetRecord& record, const juce::File& target);

    /** The file itself when it already ends in ".vypreset" (any letter case), else the file with that extension. */
    static juce::File withPresetExtension (const juce::File& file);

    /** Where a preset of this name would be saved: a legal file name directly inside the folder, so a name
        like "../x" or "/etc/x" can never point elsewhere. The empty file when there is no folder. */
    static juce::File proposedFileFor (const juce::File& folder, const juce::String& presetName);
};
