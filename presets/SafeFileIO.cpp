#include "SafeFileIO.h"

#include <atomic>

namespace SafeFileIO
{

namespace
{
    /** The temporary file's name: hidden on Linux and without the target's extension, so one left by a crash is
        never listed; the process and a count keep concurrent attempts apart. */
    juce::File temporaryFileFor (const juce::File& destination)
    {
        static std::atomic<juce::uint32> attempts { 0 };

        return destination.getSiblingFile ("." + destination.getFileName() + "-saving-" + juce::String (Native::processId())
                                           + "-" + juce::String (++attempts) + ".tmp");
    }
}

juce::String decodeText (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    // JUCE's UTF-8 decoder may step up to three bytes past the end of a truncated sequence, so the bytes
    // are decoded from a copy with a zeroed margin behind them.
    const auto size = (int) juce::jmin (numBytes, (size_t) std::numeric_limits<int>::max() - 8);
    juce::MemoryBlock padded (data, (size_t) size);
    padded.setSize ((size_t) size + 8, true);

    return juce::String::createStringFromData (padded.getData(), size);
}

bool isRegularFile (const juce::File& file)
{
    return Native::isRegularFile (file);
}

std::optional<juce::String> readTextFile (const juce::File& file, size_t maxBytes)
{
    if (! isRegularFile (file))
        return std::nullopt;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return std::nullopt;

    // Read one byte past the limit rather than trusting the size the file system reports.
    juce::MemoryBlock bytes;
    const auto numRead = in.readIntoMemoryBlock (bytes, (ssize_t) maxBytes + 1);

    if (numRead > maxBytes || in.getStatus().failed())
        return std::nullopt;

    return decodeText (bytes.getData(), numRead);
}

bool replaceFileContent (const juce::File& target, const void* data, size_t numBytes)
{
    if (target.getFullPathName().isEmpty())
        return false;

    const auto destination = Native::followLinks (target);

    if (destination.getFullPathName().isEmpty() || destination.isDirectory() || ! destination.getParentDirectory().isDirectory())
        return false;

    // A user who made a file read-only means it: saving over it is a failed save, whoever may write the folder.
    if (Native::isWriteProtected (destination))
        return false;

    // A name that another attempt holds, or a crash left behind, is passed over for the next.
    for (int tries = 0; tries < 16; ++tries)
    {
        const auto result = Native::replaceThroughTemporaryFile (temporaryFileFor (destination), destination, data, numBytes);

        if (result != Native::Replacement::nameTaken)
            return result == Native::Replacement::replaced;
    }

    return false;
}

FolderLock::FolderLock (const juce::File& folder, int timeoutMilliseconds)
    : handle (Native::openLock (folder))
{
    if (handle == Native::noLock)
        return;

    const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMilliseconds);

    for (;;)
    {
        const auto attempt = Native::tryLock (handle);

        if (attempt == Native::LockAttempt::locked)
            return;

        if (attempt == Native::LockAttempt::failed || juce::Time::getMillisecondCounter() >= giveUpAt)
        {
            Native::closeLock (handle);
            handle = Native::noLock;
            return;
        }

        juce::Thread::sleep (2);
    }
}

FolderLock::~FolderLock()
{
    if (handle != Native::noLock)
        Native::closeLock (handle);
}

bool FolderLock::isLocked() const noexcept
{
    return handle != Native::noLock;
}

}
