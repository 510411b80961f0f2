#include "SafeFileIO.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFileIO
{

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
    if (file.getFullPathName().isEmpty())
        return false;

    struct stat info {};

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return false;

    return S_ISREG (info.st_mode);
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

juce::File followLinks (const juce::File& file)
{
    auto current = file;

    // Forty links in a row is where the system itself gives up.
    for (int hop = 0; hop < 40; ++hop)
    {
        char buffer[4096];
        const auto length = ::readlink (current.getFullPathName().toRawUTF8(), buffer, sizeof (buffer));

        if (length < 0)
            return current;

        if ((size_t) length == sizeof (buffer))
            return {};

        // A relative link is relative to the folder that holds it; a name such as "~x" is no path of a home.
        const auto linked = juce::String::fromUTF8 (buffer, (int) length);
        current = juce::File (linked.startsWithChar ('/') ? linked
                                                          : current.getParentDirectory().getFullPathName() + "/" + linked);
    }

    return {};
}

namespace
{
    bool writeAll (int handle, const void* data, size_t numBytes)
    {
        const auto* bytes = static_cast<const char*> (data);

        while (numBytes > 0)
        {
            const auto written = ::write (handle, bytes, numBytes);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
                return false;

            bytes += written;
            numBytes -= (size_t) written;
        }

        return true;
    }

    /*  Opens a new hidden file beside the target, created here and now (O_EXCL), so no other process or other
        attempt in this one can be writing the same file. Hidden and without the target's extension, so one left
        by a crash is never listed. */
    int createTemporaryFile (const juce::File& target, juce::File& temporary)
    {
        static std::atomic<juce::uint32> attempts { 0 };

        for (int tries = 0; tries < 16; ++tries)
        {
            temporary = target.getSiblingFile ("." + target.getFileName() + "-saving-" + juce::String ((int) ::getpid())
                                               + "-" + juce::String (++attempts) + ".tmp");

            const auto handle = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

            if (handle >= 0 || errno != EEXIST)
                return handle;
        }

        return -1;
    }
}

bool replaceFileContent (const juce::File& target, const void* data, size_t numBytes)
{
    if (target.getFullPathName().isEmpty())
        return false;

    const auto destination = followLinks (target);

    if (destination.getFullPathName().isEmpty() || destination.isDirectory() || ! destination.getParentDirectory().isDirectory())
        return false;

    struct stat existing {};
    const bool replacing = ::stat (destination.getFullPathName().toRawUTF8(), &existing) == 0;

    juce::File temporary;
    const auto handle = createTemporaryFile (destination, temporary);

    if (handle < 0)
        return false;

    bool written = (numBytes == 0 || writeAll (handle, data, numBytes))
                    && (! replacing || ::fchmod (handle, existing.st_mode & 07777) == 0)
                    && ::fsync (handle) == 0;

    written = ::close (handle) == 0 && written;

    // The size on disk is the final word on whether every byte arrived.
    struct stat result {};
    written = written && ::stat (temporary.getFullPathName().toRawUTF8(), &result) == 0 && (size_t) result.st_size == numBytes;

    if (written && ::rename (temporary.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) == 0)
        return true;

    ::unlink (temporary.getFullPathName().toRawUTF8());
    return false;
}

FolderLock::FolderLock (const juce::File& folder, int timeoutMilliseconds)
{
    handle = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (handle < 0)
        return;

    // flock belongs to the open folder, not the process, so two objects in one process exclude each other too.
    const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMilliseconds);

    while (::flock (handle, LOCK_EX | LOCK_NB) != 0)
    {
        if ((errno != EWOULDBLOCK && errno != EINTR) || juce::Time::getMillisecondCounter() >= giveUpAt)
        {
            ::close (handle);
            handle = -1;
            return;
        }

        juce::Thread::sleep (2);
    }
}

FolderLock::~FolderLock()
{
    if (handle >= 0)
        ::close (handle);   // closing the folder releases the lock
}

}
