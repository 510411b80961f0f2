#include "SafeFileIO.h"
#include "ScratchFiles.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <cerrno>
 #include <dlfcn.h>
 #include <sys/stat.h>
 #include <unistd.h>
 #include <vector>
#endif

TEST (SafeFileIO, ReadsTextAndRefusesWhatIsNotARegularFileOfSaneSize)
{
    ScratchFolder scratch;
    const auto text = scratch.write ("a.txt", juce::String::fromUTF8 ("caf\xc3\xa9"));
    EXPECT_EQ (SafeFileIO::readTextFile (text, 100), juce::String::fromUTF8 ("caf\xc3\xa9"));
    EXPECT_FALSE (SafeFileIO::readTextFile (text, 4).has_value());

    juce::Array<juce::File> notRegularFiles { scratch.get(), scratch.get().getChildFile ("missing"), juce::File() };

   #if JUCE_WINDOWS
    // A device name leads to the device in every folder; CON would wait for the keyboard.
    notRegularFiles.add (scratch.get().getChildFile ("NUL"));
    notRegularFiles.add (scratch.get().getChildFile ("CON"));
   #else
    const auto endless = scratch.get().getChildFile ("zero.txt");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (endless, false));

    const auto pipe = scratch.get().getChildFile ("pipe.txt");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    notRegularFiles.add (endless);
    notRegularFiles.add (pipe);
   #endif

    // None of these may block or read without end.
    for (const auto& file : notRegularFiles)
        EXPECT_FALSE (SafeFileIO::readTextFile (file, 1000).has_value()) << file.getFullPathName();
}

TEST (SafeFileIO, DecodesATruncatedMultiByteSequenceWithoutReadingPastTheEnd)
{
    const char bytes[] = { 'a', 'b', '\xf0' };   // a four-byte sequence cut after its first byte
    EXPECT_TRUE (SafeFileIO::decodeText (bytes, sizeof (bytes)).startsWith ("ab"));
    EXPECT_EQ (SafeFileIO::decodeText ("\xef\xbb\xbfkey", 6), "key");
}

TEST (SafeFileIO, ReplacesContentAndLeavesNoTemporaryFile)
{
    ScratchFolder scratch;
    const auto target = scratch.write ("Target.vypreset", "old");

    ASSERT_TRUE (SafeFileIO::replaceFileContent (target, "new", 3));
    EXPECT_EQ (target.loadFileAsString(), "new");
    ASSERT_TRUE (SafeFileIO::replaceFileContent (target, nullptr, 0));
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);

    // A name in other scripts than Latin, new and then replaced.
    const auto name = juce::String::fromUTF8 ("\xc3\x9c" "ber d\xc3\xa4mmerung \xe6\xbc\xa2\xe5\xad\x97 \xd0\xbd\xd0\xbe\xd1\x87\xd1\x8c.vypreset");
    const auto bytes = juce::String::fromUTF8 ("caf\xc3\xa9");

    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE (SafeFileIO::replaceFileContent (scratch.get().getChildFile (name), bytes.toRawUTF8(), bytes.getNumBytesAsUTF8()));
        EXPECT_EQ (SafeFileIO::readTextFile (scratch.get().getChildFile (name), 100), bytes);
    }

    EXPECT_EQ (scratch.listNames(), (juce::StringArray { "Target.vypreset", name }));
}

TEST (SafeFileIO, AFailedWriteKeepsTheOldFileWhole)
{
    ScratchFolder scratch;
    const auto target = scratch.write ("Target.vypreset", "old content");
    const juce::String longText = juce::String::repeatedString ("x", 5000);

   #if JUCE_WINDOWS
    // Windows has no per-process limit that fails a write part-way, so a full disk is tried on Linux alone; here a
    // program that holds the file open without letting it be replaced makes the last step fail.
    {
        const auto holder = ::CreateFileW (target.getFullPathName().toWideCharPointer(), GENERIC_READ, FILE_SHARE_READ,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE (holder, INVALID_HANDLE_VALUE);
        EXPECT_FALSE (SafeFileIO::replaceFileContent (target, longText.toRawUTF8(), (size_t) longText.length()));
        ::CloseHandle (holder);
    }
   #else
    {
        const FileSizeLimit diskFullAfter (100);
        EXPECT_FALSE (SafeFileIO::replaceFileContent (target, longText.toRawUTF8(), (size_t) longText.length()));
    }
   #endif

    EXPECT_EQ (target.loadFileAsString(), "old content");
    EXPECT_EQ (scratch.listNames(), juce::StringArray { "Target.vypreset" });

    // No folder to write into, or a folder in the target's place.
    EXPECT_FALSE (SafeFileIO::replaceFileContent (scratch.get().getChildFile ("missing/x.txt"), "a", 1));
    EXPECT_FALSE (SafeFileIO::replaceFileContent (scratch.get(), "a", 1));
    EXPECT_FALSE (SafeFileIO::replaceFileContent (juce::File(), "a", 1));
}

namespace
{
    /** A symbolic link to the path as written (absolute or relative to the link's folder); false when none can be
        made here. */
    bool makeSymbolicLink (const juce::File& link, const juce::String& target)
    {
       #if JUCE_WINDOWS
        constexpr DWORD evenWithoutAdministratorRights = 0x2;   // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
        ::CreateSymbolicLinkW (link.getFullPathName().toWideCharPointer(), target.toWideCharPointer(), evenWithoutAdministratorRights);
       #else
        ::symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8());
       #endif
        return link.isSymbolicLink();
    }
}

TEST (SafeFileIO, ALinkStaysALinkAndTheFileItLeadsToIsReplaced)
{
    ScratchFolder scratch;
    const auto elsewhere = scratch.get().getChildFile ("elsewhere");
    elsewhere.createDirectory();
    const auto target = elsewhere.getChildFile ("Favourites.txt");
    target.replaceWithText ("old", false, false, "\n");

    // An absolute link, and a relative one through a second link.
    const auto absolute = scratch.get().getChildFile ("Absolute.txt");
    const auto relative = scratch.get().getChildFile ("Relative.txt");

    if (! makeSymbolicLink (absolute, target.getFullPathName()))
    {
        ASSERT_TRUE (TestPlatform::isWindows);
        GTEST_SKIP() << "symbolic links cannot be made here (Wine, or Windows without the right to make them)";
    }

    ASSERT_TRUE (makeSymbolicLink (relative, "Absolute.txt"));

    for (const auto& link : { absolute, relative })
    {
        const auto content = "through " + link.getFileName();
        ASSERT_TRUE (SafeFileIO::replaceFileContent (link, content.toRawUTF8(), content.getNumBytesAsUTF8()));
        EXPECT_TRUE (link.isSymbolicLink());
        EXPECT_EQ (target.loadFileAsString(), content);
    }

    EXPECT_EQ (scratch.listNames(), (juce::StringArray { "Absolute.txt", "Relative.txt", "elsewhere" }));
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // Through a link, the protection of the file it leads to counts.
    ASSERT_TRUE (target.setReadOnly (true));
    EXPECT_FALSE (SafeFileIO::replaceFileContent (absolute, "x", 1));
    target.setReadOnly (false);
    EXPECT_EQ (target.loadFileAsString(), "through Relative.txt");

    // A loop of links leads nowhere to write.
    const auto loop = scratch.get().getChildFile ("Loop.txt");
    ASSERT_TRUE (makeSymbolicLink (loop, "Loop.txt"));
    EXPECT_FALSE (SafeFileIO::replaceFileContent (loop, "x", 1));
}

#if JUCE_WINDOWS
TEST (SafeFileIO, AReplacedFileKeepsItsAttributesAndAReadOnlyOneIsNotReplaced)
{
    ScratchFolder scratch;

    const auto attributesOf = [] (const juce::File& file) { return ::GetFileAttributesW (file.getFullPathName().toWideCharPointer()); };

    // The temporary file is hidden while it is written; what replaces a file takes that file's own attributes.
    const struct { DWORD attributes; bool replaced; } cases[] = {
        { FILE_ATTRIBUTE_NORMAL, true }, { FILE_ATTRIBUTE_HIDDEN, true },
        { FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, true },
        { FILE_ATTRIBUTE_READONLY, false }, { FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, false },
    };

    for (const auto& c : cases)
    {
        const auto file = scratch.write ("Preset.vypreset", "old");
        ASSERT_TRUE (::SetFileAttributesW (file.getFullPathName().toWideCharPointer(), c.attributes));
        const auto before = attributesOf (file);
        EXPECT_EQ (SafeFileIO::replaceFileContent (file, "new", 3), c.replaced) << c.attributes;
        EXPECT_EQ (attributesOf (file), before) << c.attributes;
        EXPECT_EQ (file.loadFileAsString(), c.replaced ? "new" : "old") << c.attributes;
        ASSERT_TRUE (::SetFileAttributesW (file.getFullPathName().toWideCharPointer(), FILE_ATTRIBUTE_NORMAL));
        file.deleteFile();
    }

    const auto fresh = scratch.get().getChildFile ("Fresh.vypreset");
    ASSERT_TRUE (SafeFileIO::replaceFileContent (fresh, "new", 3));
    EXPECT_EQ (attributesOf (fresh) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY), 0u);
    EXPECT_EQ (scratch.listNames(), juce::StringArray { "Fresh.vypreset" });
}
#else
TEST (SafeFileIO, AReplacedFileKeepsItsPermissionsAndAReadOnlyOneIsNotReplaced)
{
    ScratchFolder scratch;

    // A private file is replaced with the same permissions; one its owner may not write is not replaced at all,
    // even by root and through a folder that allows it.
    const struct { mode_t mode; bool replaced; } cases[] = {
        { 0600, true }, { 0640, true }, { 0200, true }, { 0444, false }, { 0464, false }, { 0400, false },
    };

    for (const auto& c : cases)
    {
        const auto file = scratch.write ("Preset.vypreset", "old");
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), c.mode), 0);
        EXPECT_EQ (SafeFileIO::replaceFileContent (file, "new", 3), c.replaced) << std::oct << c.mode;

        struct stat info {};
        ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 07777, c.mode);
        ::chmod (file.getFullPathName().toRawUTF8(), 0600);
        EXPECT_EQ (file.loadFileAsString(), c.replaced ? "new" : "old") << std::oct << c.mode;
        file.deleteFile();
    }

    EXPECT_TRUE (scratch.listNames().isEmpty());
}
#endif

#if JUCE_LINUX
namespace
{
    /** A folder the file layer synced: which folder, and the names it held at that moment. */
    struct FolderSync
    {
        dev_t device;
        ino_t inode;
        juce::StringArray names;
    };

    /** Notes each folder synced while it lives (see fsync below), and fails those syncs when told to. */
    struct FolderSyncs
    {
        explicit FolderSyncs (bool shouldFail) : fail (shouldFail)   { watching = this; }
        ~FolderSyncs()                                                 { watching = nullptr; }

        bool fail;
        std::vector<FolderSync> seen;

        static inline FolderSyncs* watching = nullptr;
    };

    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (f.getFileName());

        names.sort (false);
        return names;
    }

    bool isFolder (const FolderSync& sync, const juce::File& folder)
    {
        struct stat info {};
        return ::stat (folder.getFullPathName().toRawUTF8(), &info) == 0 && info.st_dev == sync.device && info.st_ino == sync.inode;
    }
}

// Defined in the test program, this takes the C library's place for all the code linked into it, and hands every
// call on to the C library's own.
extern "C" int fsync (int handle)
{
    static const auto systemFsync = reinterpret_cast<int (*) (int)> (::dlsym (RTLD_NEXT, "fsync"));
    struct stat info {};

    if (auto* watch = FolderSyncs::watching; watch != nullptr && ::fstat (handle, &info) == 0 && S_ISDIR (info.st_mode))
    {
        const auto folder = juce::File ("/proc/self/fd/" + juce::String (handle)).getLinkedTarget();
        watch->seen.push_back ({ info.st_dev, info.st_ino, namesIn (folder) });

        if (watch->fail)
        {
            errno = EIO;
            return -1;
        }
    }

    return systemFsync (handle);
}

TEST (SafeFileIO, AReplacementIsPutOnDiskWithItsFolderAndStandsWhereTheFolderCannotBeSynced)
{
    ScratchFolder scratch;
    const auto elsewhere = scratch.get().getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    scratch.write ("Preset.vypreset", "old");
    ASSERT_EQ (::symlink ("elsewhere/Linked.vypreset", scratch.get().getChildFile ("Link.vypreset").getFullPathName().toRawUTF8()), 0);

    // Over a file, as a new file, and through a link, where the folder synced holds the file the link leads to. A
    // folder's sync comes after the file is replaced, so where it fails the save still says it succeeded, as it did.
    const struct { const char* target; const char* written; bool folderCannotBeSynced; } cases[] = {
        { "Preset.vypreset", "Preset.vypreset",           false },
        { "Fresh.vypreset",  "Fresh.vypreset",            false },
        { "Link.vypreset",   "elsewhere/Linked.vypreset", false },
        { "Preset.vypreset", "Preset.vypreset",           true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.target) + (c.folderCannotBeSynced ? ", the folder's sync failing" : ""));
        const auto written = scratch.get().getChildFile (c.written);
        const auto folder = written.getParentDirectory();
        const FolderSyncs syncs (c.folderCannotBeSynced);

        EXPECT_TRUE (SafeFileIO::replaceFileContent (scratch.get().getChildFile (c.target), "new", 3));
        EXPECT_EQ (written.loadFileAsString(), "new");

        // Synced once the new file stood in its place and the temporary file was gone.
        ASSERT_EQ (syncs.seen.size(), 1u);
        EXPECT_TRUE (isFolder (syncs.seen[0], folder));
        EXPECT_EQ (syncs.seen[0].names, namesIn (folder));
        EXPECT_TRUE (syncs.seen[0].names.contains (written.getFileName()));
    }

    EXPECT_EQ (scratch.listNames(), (juce::StringArray { "Fresh.vypreset", "Link.vypreset", "Preset.vypreset", "elsewhere" }));
    EXPECT_EQ (namesIn (elsewhere), juce::StringArray { "Linked.vypreset" });
}
#endif
