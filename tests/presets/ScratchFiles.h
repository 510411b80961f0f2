#pragma once

#include <juce_core/juce_core.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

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

    /** Every name in the folder, hidden ones included, sorted. */
    juce::StringArray listNames() const
    {
        juce::StringArray names;

        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (f.getFileName());

        names.sort (false);
        return names;
    }

private:
    // The process id keeps test processes that run side by side apart.
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("veylith-scratch-" + juce::String ((int) getpid()), {}, false) };
};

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
