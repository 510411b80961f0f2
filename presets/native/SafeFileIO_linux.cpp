#include "SafeFileIO.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Linux and other POSIX systems: the file layer's native steps.

namespace SafeFileIO
{

bool Native::isRegularFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return false;

    struct stat info {};

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return false;

    return S_ISREG (info.st_mode);
}

juce::File Native::followLinks (const juce::File& file)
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

    /*  A rename is on disk only once the folder that holds it is: until then a power cut can bring the old file
        back. The file is already replaced by then, whatever this says, so a folder that cannot be synced (some
        file systems refuse it) leaves the rename to the system's own schedule rather than failing the save. */
    void syncFolderOf (const juce::File& file)
    {
        const auto folder = ::open (file.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (folder < 0)
            return;

        ::fsync (folder);
        ::close (folder);
    }
}

bool Native::isWriteProtected (const juce::File& file)
{
    // The owner's write bit is what the user sets to protect a file, and it holds for root as well.
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

int Native::processId()
{
    return (int) ::getpid();
}

Native::Replacement Native::replaceThroughTemporaryFile (const juce::File& temporary, const juce::File& destination,
                                                         const void* data, size_t numBytes)
{
    struct stat existing {};
    const bool replacing = ::stat (destination.getFullPathName().toRawUTF8(), &existing) == 0;

    // Created here and now (O_EXCL), so no other process or other attempt in this one can be writing the same file.
    const auto handle = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

    if (handle < 0)
        return errno == EEXIST ? Replacement::nameTaken : Replacement::failed;

    bool written = (numBytes == 0 || writeAll (handle, data, numBytes))
                    && (! replacing || ::fchmod (handle, existing.st_mode & 07777) == 0)
                    && ::fsync (handle) == 0;

    written = ::close (handle) == 0 && written;

    // The size on disk is the final word on whether every byte arrived.
    struct stat result {};
    written = written && ::stat (temporary.getFullPathName().toRawUTF8(), &result) == 0 && (size_t) result.st_size == numBytes;

    if (written && ::rename (temporary.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) == 0)
    {
        syncFolderOf (destination);
        return Replacement::replaced;
    }

    ::unlink (temporary.getFullPathName().toRawUTF8());
    return Replacement::failed;
}

std::intptr_t Native::openLock (const juce::File& folder)
{
    // flock belongs to the open folder, not the process, so two objects in one process exclude each other too.
    const auto handle = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return handle < 0 ? noLock : (std::intptr_t) handle;
}

Native::LockAttempt Native::tryLock (std::intptr_t handle)
{
    if (::flock ((int) handle, LOCK_EX | LOCK_NB) == 0)
        return LockAttempt::locked;

    return errno == EWOULDBLOCK || errno == EINTR ? LockAttempt::busy : LockAttempt::failed;
}

void Native::closeLock (std::intptr_t handle)
{
    ::close ((int) handle);
}

}
