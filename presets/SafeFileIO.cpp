#include "SafeFileIO.h"

#include <sys/stat.h>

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

bool replaceFileContent (const juce::File& target, const void* data, size_t numBytes)
{
    const auto folder = target.getParentDirectory();

    if (target.getFullPathName().isEmpty() || target.isDirectory() || ! folder.isDirectory())
        return false;

    // Hidden and without the target's extension, so a temporary file left by a crash is never listed.
    const auto temporary = folder.getNonexistentChildFile ("." + target.getFileName() + "-saving", ".tmp", false);
    bool written = false;

    {
        // Unbuffered, so a short write is reported by write() instead of being lost inside flush().
        juce::FileOutputStream out (temporary, 0);

        if (out.openedOk())
        {
            written = numBytes == 0 || out.write (data, numBytes);
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }

    // The size on disk is the final word on whether every byte arrived.
    written = written && temporary.getSize() == (juce::int64) numBytes;

    if (written && temporary.replaceFileIn (target))
        return true;

    temporary.deleteFile();
    return false;
}

}
