#pragma once

#include "SafeFileIO.h"
#include "TestSupport.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

#if ! JUCE_WINDOWS
 #include <csignal>
 #include <grp.h>
 #include <pwd.h>
 #include <sys/resource.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

/** A fresh folder in the temporary directory, removed with everything in it when the object goes. */
class ScratchFolder
{
public:
    ScratchFolder()   { folder.createDirectory(); }
    ~ScratchFolder()  { folder.deleteRecursively(); }

    const juce::File& get() const noexcept   { return folder; }

    juce::File write (const juce::String& fileName, const juce::String& text) const
    {
        auto file = folder.getChildFile (fileName);
        file.replaceWithText (text, false, false, "\n");
        return file;
    }

    /** Every name in the folder, hidden ones included, sorted; not the lock file that Windows keeps for the
        folder's lock, which belongs to the folder rather than to anything written into it. */
    juce::StringArray listNames() const
    {
        juce::StringArray names;

        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            if (! (TestPlatform::isWindows && f.getFileName() == SafeFileIO::FolderLock::windowsLockFileName))
                names.add (f.getFileName());

        names.sort (false);
        return names;
    }

private:
    // The process id keeps test processes that run side by side apart.
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("veylith-scratch-" + juce::String (TestPlatform::processId()), {}, false) };
};

// Process limits, other users and forked children are POSIX's: the tests that need them skip on Windows.
#if ! JUCE_WINDOWS

/*  Makes every file write beyond a few bytes fail part-way, as a full disk would, for as long as it lives.
    Unlike a read-only folder this also fails for root, which test machines often are. */
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t maxBytes)
    {
        getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);

        rlimit limited = previous;
        limited.rlim_cur = maxBytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};

/*  Runs `attempt` in a process that may not write into `folder`, and gives back whether the attempt's checks
    held; nothing when no such process can be had here (the caller then skips, saying why). Permissions stop no
    root process, so under root the attempt runs in a forked child that first gives up root for the
    unprivileged user "nobody". The child can only report one flag, so the attempt returns true when everything
    it checked held, and a child that dies counts as false. */
inline std::optional<bool> asUserWhoCannotWrite (const juce::File& folder, const std::function<bool()>& attempt)
{
    const auto path = folder.getFullPathName().toStdString();

    if (::geteuid() != 0)
    {
        if (::access (path.c_str(), W_OK) == 0)
            return std::nullopt;

        return attempt();
    }

    const auto* nobody = ::getpwnam ("nobody");

    if (nobody == nullptr)
        return std::nullopt;

    const auto uid = nobody->pw_uid;
    const auto gid = nobody->pw_gid;
    constexpr int held = 0, broken = 1, unavailable = 2;

    const auto child = ::fork();

    if (child < 0)
        return std::nullopt;

    if (child == 0)
    {
        // _exit, not exit: the child must not run the parent's destructors or flush its buffers a second time.
        if (::setgroups (0, nullptr) != 0 || ::setgid (gid) != 0 || ::setuid (uid) != 0
             || ::access (path.c_str(), W_OK) == 0)
            ::_exit (unavailable);

        ::_exit (attempt() ? held : broken);
    }

    int status = 0;

    if (::waitpid (child, &status, 0) != child)
        return std::nullopt;

    if (WIFEXITED (status) && WEXITSTATUS (status) == unavailable)
        return std::nullopt;

    return WIFEXITED (status) && WEXITSTATUS (status) == held;
}
#endif
