#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

/*  Whole-file reads and writes for everything the plug-in keeps on disk (preset files, the favourites list),
    with the same guarantees on Windows and Linux.

    Reads never trust the file system: only regular files are opened (a pipe would block, a device may never
    end) and never more than a limit is read. Writes go to a temporary file beside the target that replaces
    the target in one atomic step only after every byte is known to be on disk, so a failed write leaves the
    old file whole; the step itself is then put on disk too, so that a power cut after a save does not bring the
    old file back. What the user set up around the file stays as it was: a link to it stays a link, a replaced
    file keeps its permissions (its mode on Linux, its attributes on Windows), and a file its owner may not write
    (mode without the owner's write bit, or the read-only attribute) is not replaced at all.

    What differs between the platforms is the small interface SafeFileIO::Native below, which
    native/SafeFileIO_linux.cpp and native/SafeFileIO_windows.cpp implement (the build compiles one of them);
    everything else is in SafeFileIO.cpp. */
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
        a temporary file beside that file. Returns false, with the old file untouched and no temporary file left,
        when the file is write-protected or any step fails. */
    bool replaceFileContent (const juce::File& target, const void* data, size_t numBytes);

    /** An exclusive lock on a folder, held while the object lives, which every lock on the same folder waits for:
        in other processes and in this one alike. An OS lock that the system releases when its holder ends, even
        by a crash, so nothing stale is ever left locked: on the folder itself on Linux (nothing is created); on
        Windows, which locks no folders, on a hidden lock file in it, made once and left there (its presence
        means nothing). */
    class FolderLock
    {
    public:
        /** Waits up to timeoutMilliseconds for the lock. */
        FolderLock (const juce::File& folder, int timeoutMilliseconds);
        ~FolderLock();

        bool isLocked() const noexcept;

        /** Windows' lock file in the folder, created on first use. */
        static constexpr const char* windowsLockFileName = ".folder-lock";

    private:
        std::intptr_t handle;

        JUCE_DECLARE_NON_COPYABLE (FolderLock)
    };

    inline bool replaceFileContent (const juce::File& target, const juce::MemoryBlock& bytes)
    {
        return replaceFileContent (target, bytes.getData(), bytes.getSize());
    }

    /** The steps each platform's file defines, and all that it defines; SafeFileIO.cpp builds the functions above
        on them. */
    namespace Native
    {
        /** See SafeFileIO::isRegularFile. */
        bool isRegularFile (const juce::File& file);

        /** The file a path leads to once every symbolic link on its last part is followed; the path itself when
            it is no link, the empty file for a loop of links. */
        juce::File followLinks (const juce::File& file);

        /** True when the existing file's owner may not write it; false for a missing file. */
        bool isWriteProtected (const juce::File& file);

        /** The id the system gives this process. */
        int processId();

        enum class Replacement { replaced, nameTaken, failed };

        /** Creates the temporary file (nameTaken when something of that name is already there), hidden and
            private to this attempt, writes the bytes into it, gives it the destination's permissions, makes it
            durable and moves it over the destination (a resolved, unprotected path in an existing folder) in one
            step, which it then makes durable too; on any failure before the move removes it and returns failed. */
        Replacement replaceThroughTemporaryFile (const juce::File& temporary, const juce::File& destination,
                                                 const void* data, size_t numBytes);

        enum class LockAttempt { locked, busy, failed };

        constexpr std::intptr_t noLock = -1;

        /** Opens what the lock of this folder is taken on; noLock when it cannot. */
        std::intptr_t openLock (const juce::File& folder);
        LockAttempt tryLock (std::intptr_t handle);

        /** Closing releases the lock. */
        void closeLock (std::intptr_t handle);
    }
}
