#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>

#if JUCE_WINDOWS
 #include <process.h>   // not windows.h, whose macros would clash with names in the code under test
#else
 #include <unistd.h>
#endif

/*  What the tests need of the platform to keep away from the real user's folders. JUCE's user application-data
    folder follows HOME on Linux (it is ~/.config) and the roaming folder, %APPDATA%, on Windows; a test "home" is
    a folder that stands for both: on Windows its AppData\Roaming is the roaming folder. */
namespace TestPlatform
{
   #if JUCE_WINDOWS
    constexpr bool isWindows = true;
   #else
    constexpr bool isWindows = false;
   #endif

    inline int processId()
    {
       #if JUCE_WINDOWS
        return (int) ::_getpid();
       #else
        return (int) ::getpid();
       #endif
    }

    /** Sets an environment variable of this process, or removes it when the value is empty. */
    inline void setEnvironmentVariable (const char* name, const juce::String& value)
    {
       #if JUCE_WINDOWS
        // _wputenv_s sets the C runtime's copy and the process environment Windows itself reads.
        ::_wputenv_s (juce::String (name).toWideCharPointer(), value.toWideCharPointer());
       #else
        if (value.isEmpty())
            ::unsetenv (name);
        else
            ::setenv (name, value.toRawUTF8(), 1);
       #endif
    }

    inline const char* homeVariable()
    {
       #if JUCE_WINDOWS
        return "APPDATA";
       #else
        return "HOME";
       #endif
    }

    /** Where JUCE finds the user application-data folder for a home. */
    inline juce::File applicationDataFolderIn (const juce::File& home)
    {
       #if JUCE_WINDOWS
        return home.getChildFile ("AppData").getChildFile ("Roaming");
       #else
        return home.getChildFile (".config");
       #endif
    }

   #if JUCE_WINDOWS
    /*  Windows takes the roaming folder from the user's registry ("User Shell Folders"), not from the process's
        environment. Wine expands a value that names an environment variable with the process's own environment,
        so in Wine's prefix the value is made %APPDATA%: every other program there still finds the folder that
        Wine's APPDATA names, and each test process its own. The real user's registry on Windows is never changed;
        there the tests run only where the folder already follows APPDATA. */
    inline bool makeRoamingFolderFollowTheEnvironment()
    {
        juce::DynamicLibrary ntdll ("ntdll.dll"), advapi32 ("advapi32.dll");

        if (ntdll.getFunction ("wine_get_version") == nullptr)
            return false;

        using SetKeyValue = long (__stdcall*) (void* key, const wchar_t* subKey, const wchar_t* valueName,
                                               unsigned long type, const void* data, unsigned long numBytes);
        const auto setKeyValue = reinterpret_cast<SetKeyValue> (advapi32.getFunction ("RegSetKeyValueW"));

        if (setKeyValue == nullptr)
            return false;

        auto* const currentUser = reinterpret_cast<void*> ((std::intptr_t) (std::int32_t) 0x80000001);   // HKEY_CURRENT_USER
        constexpr unsigned long expandableText = 2;                                                           // REG_EXPAND_SZ
        static constexpr wchar_t value[] = L"%APPDATA%";

        return setKeyValue (currentUser, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                            L"AppData", expandableText, value, sizeof (value)) == 0;
    }
   #endif

    /** Points the variable JUCE's application-data folder follows at a home (on Windows at the home's
        AppData\Roaming); an empty path removes it. */
    inline void pointHomeAt (const juce::String& home)
    {
       #if JUCE_WINDOWS
        static const bool followsEnvironment = makeRoamingFolderFollowTheEnvironment();
        juce::ignoreUnused (followsEnvironment);
        setEnvironmentVariable (homeVariable(), home.isEmpty() ? juce::String()
                                                               : applicationDataFolderIn (juce::File (home)).getFullPathName());
       #else
        setEnvironmentVariable (homeVariable(), home);
        setEnvironmentVariable ("XDG_CONFIG_HOME", {});
       #endif
    }
}

/** Points the home somewhere for as long as it lives, then puts back the variable as it was. */
class ScopedHome
{
public:
    explicit ScopedHome (const juce::String& home)   { TestPlatform::pointHomeAt (home); }
    ~ScopedHome()                                     { TestPlatform::setEnvironmentVariable (TestPlatform::homeVariable(), previous); }

private:
    juce::String previous = juce::SystemStats::getEnvironmentVariable (TestPlatform::homeVariable(), {});

    JUCE_DECLARE_NON_COPYABLE (ScopedHome)
};

/*  Points the home (and so JUCE's user application-data folder) at a fresh temporary folder for as long as it
    lives, then removes the folder and puts back the previous home. Every test that builds a processor holds one. */
class TemporaryHome
{
public:
    TemporaryHome()
        : previous (juce::SystemStats::getEnvironmentVariable (TestPlatform::homeVariable(), {})),
          folder (pointHomeAtFreshFolder())
    {
    }

    ~TemporaryHome()
    {
        TestPlatform::setEnvironmentVariable (TestPlatform::homeVariable(), previous);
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
        // The process id keeps test processes that ctest runs side by side from picking the same folder; the user's
        // name, as many users' names are, is no plain ASCII word, so every path the processor builds carries one.
        auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getNonexistentChildFile ("veylith-home-" + juce::String (TestPlatform::processId())
                                                      + juce::String::fromUTF8 (" J\xc3\xb6rg \xe6\xbc\xa2"), {}, false);
        home.createDirectory();

       #if JUCE_WINDOWS
        // Windows names no roaming folder that does not exist.
        TestPlatform::applicationDataFolderIn (home).createDirectory();
       #endif

        TestPlatform::pointHomeAt (home.getFullPathName());

        // Better no tests than tests that write into the real user's presets.
        if (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory) != TestPlatform::applicationDataFolderIn (home))
        {
            std::cerr << "The user application-data folder does not follow " << TestPlatform::homeVariable()
                      << " here, so the tests cannot keep away from the real user's presets." << std::endl;
            std::exit (1);
        }

        return home;
    }

private:
    juce::String previous;
    juce::File folder;
};
