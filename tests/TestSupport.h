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

#if ! VEYLITH_HOST_PROGRAM
 #include "UserPresetFolder.h"

 #include <optional>
#endif

/*  What the tests need of the platform to keep away from the real user's folders. A test "home" is a folder that
    stands for the user's home on both platforms: JUCE's user application-data folder is ~/.config on Linux and the
    roaming folder, AppData\Roaming, on Windows.

    A test program that links the plug-in's code names the home's application-data folder through the seam in
    UserPresetFolder, in its own process, the same way on every platform. A host-level program (built with
    VEYLITH_HOST_PROGRAM) loads the bundle, whose copy of that code no seam here reaches, so it points the
    environment at the home instead: HOME on Linux, APPDATA on Windows, which only Wine can be made to follow. */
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

    /** Where the user application-data folder lies in a home. */
    inline juce::File applicationDataFolderIn (const juce::File& home)
    {
       #if JUCE_WINDOWS
        return home.getChildFile ("AppData").getChildFile ("Roaming");
       #else
        return home.getChildFile (".config");
       #endif
    }

   #if VEYLITH_HOST_PROGRAM
    inline const char* homeVariable()
    {
       #if JUCE_WINDOWS
        return "APPDATA";
       #else
        return "HOME";
       #endif
    }

   #if JUCE_WINDOWS
    /*  Windows takes the roaming folder from the user's registry ("User Shell Folders"), not from the process's
        environment. Wine expands a value that names an environment variable with the process's own environment,
        so in Wine's prefix the value is made %APPDATA%: every other program there still finds the folder that
        Wine's APPDATA names, and each test process its own. The real user's registry on Windows is never changed;
        there the host-level tests run only where the folder already follows APPDATA. */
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
   #endif
}

#if VEYLITH_HOST_PROGRAM

/** Points the home somewhere for as long as it lives, then puts back the variable as it was. Better no tests than
    tests that write into the real user's presets: a program whose system does not follow the variable stops. */
class ScopedHome
{
public:
    explicit ScopedHome (const juce::File& home)
    {
        TestPlatform::pointHomeAt (home.getFullPathName());

        if (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory) != TestPlatform::applicationDataFolderIn (home))
        {
            std::cerr << "The user application-data folder does not follow " << TestPlatform::homeVariable()
                      << " here, so the tests cannot keep away from the real user's presets." << std::endl;
            std::exit (1);
        }
    }

    ~ScopedHome()   { TestPlatform::setEnvironmentVariable (TestPlatform::homeVariable(), previous); }

private:
    juce::String previous = juce::SystemStats::getEnvironmentVariable (TestPlatform::homeVariable(), {});

    JUCE_DECLARE_NON_COPYABLE (ScopedHome)
};

#else

/** Makes the plug-in's code take a folder as the user application-data folder for as long as it lives (the empty
    file: as if the system named none), then gives back the one it took before. */
class ScopedApplicationDataFolder
{
public:
    explicit ScopedApplicationDataFolder (const juce::File& folder)
        : previous (UserPresetFolder::overrideApplicationDataFolder (folder))
    {
    }

    ~ScopedApplicationDataFolder()   { UserPresetFolder::overrideApplicationDataFolder (previous); }

private:
    std::optional<juce::File> previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedApplicationDataFolder)
};

#endif

/*  A fresh temporary home, which the user application-data folder follows for as long as it lives; then the folder
    goes and the previous one is followed again. Every test that builds a processor holds one. */
class TemporaryHome
{
public:
    TemporaryHome() = default;
    ~TemporaryHome()   { folder.deleteRecursively(); }

    const juce::File& getFolder() const noexcept   { return folder; }

    /** The user application-data folder under this home. */
    juce::File getApplicationDataFolder() const   { return TestPlatform::applicationDataFolderIn (folder); }

    /** Makes a fresh home and points at it for the rest of the program, which leaves the folder behind. */
    static void pointHomeAtFreshFolder()
    {
        static const Pointer pointer (makeFreshFolder());
    }

private:
   #if VEYLITH_HOST_PROGRAM
    using Pointer = ScopedHome;
   #else
    struct Pointer : ScopedApplicationDataFolder
    {
        explicit Pointer (const juce::File& home) : ScopedApplicationDataFolder (TestPlatform::applicationDataFolderIn (home)) {}
    };
   #endif

    static juce::File makeFreshFolder()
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

        return home;
    }

    juce::File folder = makeFreshFolder();
    Pointer pointer { folder };
};
