#include "SafeFileIO.h"

#include <windows.h>
#include <winioctl.h>

// Windows: the file layer's native steps. Every path goes to the wide-character calls, so names in any script work.

namespace SafeFileIO
{

namespace
{
    struct ScopedHandle
    {
        explicit ScopedHandle (HANDLE h) : handle (h) {}
        ~ScopedHandle()                               { if (isValid()) ::CloseHandle (handle); }

        bool isValid() const noexcept                 { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }

        HANDLE handle;

        JUCE_DECLARE_NON_COPYABLE (ScopedHandle)
    };

    const wchar_t* widePath (const juce::File& file)
    {
        return file.getFullPathName().toWideCharPointer();
    }

    constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

    // The symbolic-link part of the reparse data, which the SDK declares only in the driver kit's headers.
    struct SymbolicLinkReparseData
    {
        ULONG tag;
        USHORT dataLength, reserved;
        USHORT substituteNameOffset, substituteNameLength, printNameOffset, printNameLength;
        ULONG flags;
        WCHAR pathBuffer[1];
    };

    constexpr ULONG symbolicLinkIsRelative = 1;
    constexpr DWORD maxReparseDataBytes = 16 * 1024;

    /** Where the link leads, as written in it; nothing when the reparse data cannot be read. A reparse point that
        is no symbolic link (a cloud placeholder, a deduplicated file) gives its own path: it is a file in its own
        right. */
    std::optional<juce::String> readLink (const juce::File& link)
    {
        const ScopedHandle handle (::CreateFileW (widePath (link), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));

        if (! handle.isValid())
            return std::nullopt;

        juce::HeapBlock<char> buffer (maxReparseDataBytes, true);
        DWORD numBytes = 0;

        if (! ::DeviceIoControl (handle.handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.get(), maxReparseDataBytes,
                                 &numBytes, nullptr)
             || numBytes < offsetof (SymbolicLinkReparseData, pathBuffer))
            return std::nullopt;

        const auto* data = reinterpret_cast<const SymbolicLinkReparseData*> (buffer.get());

        if (data->tag != IO_REPARSE_TAG_SYMLINK)
            return link.getFullPathName();

        if (offsetof (SymbolicLinkReparseData, pathBuffer) + data->substituteNameOffset + data->substituteNameLength > numBytes)
            return std::nullopt;

        const juce::String name (data->pathBuffer + data->substituteNameOffset / sizeof (WCHAR),
                                 data->substituteNameLength / sizeof (WCHAR));

        if ((data->flags & symbolicLinkIsRelative) != 0)
            return link.getParentDirectory().getChildFile (name).getFullPathName();

        // An absolute link names an NT path: "\??\C:\..." or "\??\UNC\server\share\...".
        if (name.startsWith ("\\??\\UNC\\"))
            return "\\\\" + name.substring (8);

        return name.startsWith ("\\??\\") ? name.substring (4) : name;
    }

    bool writeAll (HANDLE handle, const void* data, size_t numBytes)
    {
        const auto* bytes = static_cast<const char*> (data);

        while (numBytes > 0)
        {
            const auto chunk = (DWORD) juce::jmin (numBytes, (size_t) 1 << 30);
            DWORD written = 0;

            if (! ::WriteFile (handle, bytes, chunk, &written, nullptr) || written == 0)
                return false;

            bytes += written;
            numBytes -= written;
        }

        return true;
    }

    /** The attributes a replaced file keeps; a new file is a plain one. Read-only never gets this far. */
    DWORD attributesToKeep (const juce::File& destination)
    {
        const auto existing = ::GetFileAttributesW (widePath (destination));
        constexpr DWORD keepable = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
                                    | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

        if (existing == INVALID_FILE_ATTRIBUTES || (existing & keepable) == 0)
            return FILE_ATTRIBUTE_NORMAL;

        return existing & keepable;
    }

    /** One atomic rename over the target, on disk before it returns. A virus scanner or an indexer that has just
        opened the new or the old file makes the rename fail for a moment, so it is tried a few times. */
    bool moveOver (const juce::File& temporary, const juce::File& destination)
    {
        for (int tries = 0; tries < 20; ++tries)
        {
            if (::MoveFileExW (widePath (temporary), widePath (destination), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return true;

            const auto error = ::GetLastError();

            if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
                return false;

            juce::Thread::sleep (10);
        }

        return false;
    }
}

bool Native::isRegularFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return false;

    const auto attributes = ::GetFileAttributesW (widePath (file));

    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return false;

    // A device name such as NUL or CON passes the test above, and a link shows only its own attributes: the file
    // that opening the path reaches settles it.
    const ScopedHandle handle (::CreateFileW (widePath (file), FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info {};

    return handle.isValid() && ::GetFileType (handle.handle) == FILE_TYPE_DISK
        && ::GetFileInformationByHandle (handle.handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

juce::File Native::followLinks (const juce::File& file)
{
    auto current = file;

    // Windows gives up after 63 reparse points; forty, as on Linux, is as many as anyone sets up.
    for (int hop = 0; hop < 40; ++hop)
    {
        const auto attributes = ::GetFileAttributesW (widePath (current));

        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
            return current;

        const auto linked = readLink (current);

        if (! linked.has_value())
            return {};

        if (*linked == current.getFullPathName())
            return current;

        current = juce::File (*linked);
    }

    return {};
}

bool Native::isWriteProtected (const juce::File& file)
{
    const auto attributes = ::GetFileAttributesW (widePath (file));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

int Native::processId()
{
    return (int) ::GetCurrentProcessId();
}

Native::Replacement Native::replaceThroughTemporaryFile (const juce::File& temporary, const juce::File& destination,
                                                         const void* data, size_t numBytes)
{
    FILE_BASIC_INFO basics {};   // zero times: left as they are
    basics.FileAttributes = attributesToKeep (destination);

    // Created here and now (CREATE_NEW) and shared with no one while it is written, so no other process or other
    // attempt in this one can be writing the same file.
    const auto handle = ::CreateFileW (widePath (temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
    {
        const auto error = ::GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Replacement::nameTaken : Replacement::failed;
    }

    LARGE_INTEGER size {};

    // The size the file system holds is the final word on whether every byte arrived.
    bool written = (numBytes == 0 || writeAll (handle, data, numBytes))
                    && ::SetFileInformationByHandle (handle, FileBasicInfo, &basics, sizeof (basics))
                    && ::FlushFileBuffers (handle)
                    && ::GetFileSizeEx (handle, &size) && (juce::uint64) size.QuadPart == (juce::uint64) numBytes;

    written = ::CloseHandle (handle) && written;

    if (written && moveOver (temporary, destination))
        return Replacement::replaced;

    ::DeleteFileW (widePath (temporary));
    return Replacement::failed;
}

std::intptr_t Native::openLock (const juce::File& folder)
{
    // Byte-range locks belong to the open handle, so two objects in one process exclude each other too. Reading is
    // enough to lock, and a lock file that cannot be created means a folder nothing could be written into anyway.
    const auto handle = ::CreateFileW (widePath (folder.getChildFile (FolderLock::windowsLockFileName)), GENERIC_READ,
                                       shareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);

    return handle == INVALID_HANDLE_VALUE ? noLock : reinterpret_cast<std::intptr_t> (handle);
}

Native::LockAttempt Native::tryLock (std::intptr_t handle)
{
    OVERLAPPED firstByte {};

    if (::LockFileEx (reinterpret_cast<HANDLE> (handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &firstByte))
        return LockAttempt::locked;

    return ::GetLastError() == ERROR_LOCK_VIOLATION ? LockAttempt::busy : LockAttempt::failed;
}

void Native::closeLock (std::intptr_t handle)
{
    // Unlocked first: a lock that only the handle's closing ends may outlive it for a while.
    OVERLAPPED firstByte {};
    ::UnlockFileEx (reinterpret_cast<HANDLE> (handle), 0, 1, 0, &firstByte);
    ::CloseHandle (reinterpret_cast<HANDLE> (handle));
}

}
