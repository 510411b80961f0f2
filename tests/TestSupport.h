#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <unistd.h>

/*  Points HOME (and so JUCE's user application-data folder) at a fresh temporary folder for as long as it
    lives, then removes the folder and restores the previous HOME. Every test that builds a processor holds one. */
class TemporaryHome
{
public:
    TemporaryHome()
        : previous (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
          folder (pointHomeAtFreshFolder())
    {
    }

    ~TemporaryHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept   { return folder; }

    /** The folder JUCE resolves for user application data under this home. */
    juce::File getApplicationDataFolder() const
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    }

    static juce::File pointHomeAtFreshFolder()
    {
        // The process id keeps test processes that ctest runs side by side from picking the same folder.
        auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getNonexistentChildFile ("veylith-home-" + juce::String ((int) getpid()), {}, false);
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
        return home;
    }

private:
    juce::String previous;
    juce::File folder;
};
