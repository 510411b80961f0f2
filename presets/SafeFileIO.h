#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/*  Whole-file reads and writes for everything the plug-in keeps on disk (preset files, the favourites list).

    Reads never trust the file system: only regular files are opened (a pipe would block, a device may never
    end) and never more than a limit is read. Writes go to a temporary file beside the target that replaces
    the target only after every byte is known to be written, so a failed write leaves the old file whole; what
    the user set up around the file (a link to it, its permissions) stays as it was. */
namespace SafeFileIO
{
    /** Decodes UTF-8 bytes (a UTF-8 or UTF-16 byte-order mark is honoured) without reading past the end,
        even when the bytes end inside a multi-byte sequence. */
    juce::String decodeText (const void* data, size_t numBytes);

    /** The file's text, or nothing when it is not a readable regular file or holds more than maxBytes. */
    std::optional<juce::String> readTextFile (const juce::File& file, size_t maxBytes);

    /** True when the path names a regular file (links followed); false for folders, devices and pipes. */
    bool isRegularFile (const juce::File& file);

    /** Replaces the target's content with the bytes, through a hidden temporary file in the same folder that
        no other process or attempt shares. A symbolic link stays a link: the file it leads to is replaced, from
        a temporary file beside that file. A replaced file keeps its permission bits.
        Returns false, with the old file untouched and no temporary file left, when any step fails. */
    bool replaceFileContent (const juce::File& target, const void* data, size_t numBytes);

    /** The file a path leads to once every symbolic link on its last part is followed; the path itself when it
        is no link, the empty file for a loop of links. */
    juce::File followLinks (const juce::File& file);

    /** An exclusive lock on a folder, held while the object lives, which every lock on the same folder waits for:
        in other processes and in this one alike (an OS lock on the folder itself, so nothing is created). */
    class FolderLock
    {
    public:
        /** Waits up to timeoutMilliseconds for the lock. */
        FolderLock (const juce::File& folder, int timeoutMilliseconds);
        ~FolderLock();

        bool isLocked() const noexcept   { return handle >= 0; }

    private:
        int handle = -1;

        JUCE_DECLARE_NON_COPYABLE (FolderLock)
    };

    inline bool replaceFileContent (const juce::File& target, const juce::MemoryBlock& bytes)
    {
        return replaceFileContent (target, bytes.getData(), bytes.getSize());
    }
}
