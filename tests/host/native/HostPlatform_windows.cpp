#include "HostPlatform.h"

#include <windows.h>

namespace
{
    double secondsOf (FILETIME time)
    {
        return 1.0e-7 * (double) (((juce::uint64) time.dwHighDateTime << 32) | time.dwLowDateTime);
    }
}

const char* HostPlatform::name()   { return "windows"; }

juce::File HostPlatform::moduleOf (const juce::File& bundle)
{
    return bundle.getChildFile ("Contents/x86_64-win").getChildFile (bundle.getFileName());
}

juce::File HostPlatform::pluginFileOf (const juce::File& bundle)
{
    return moduleOf (bundle);
}

// A DLL needs no handle of its own: Windows has run its DllMain when it loaded.
bool HostPlatform::enterModule (juce::DynamicLibrary& library)
{
    auto* entry = reinterpret_cast<bool (*)()> (library.getFunction ("InitDll"));
    return entry != nullptr && entry();
}

void HostPlatform::exitModule (juce::DynamicLibrary& library)
{
    if (auto* exit = reinterpret_cast<bool (*)()> (library.getFunction ("ExitDll")))
        exit();
}

double HostPlatform::processCpuSeconds()
{
    FILETIME created {}, exited {}, kernel {}, user {};
    GetProcessTimes (GetCurrentProcess(), &created, &exited, &kernel, &user);
    return secondsOf (kernel) + secondsOf (user);
}

// The desktop's compositor (or, under Wine, the X server) is not a process this program can measure.
std::optional<double> HostPlatform::displayServerCpuSeconds()
{
    return {};
}

// The Windows VST3 wrapper has no message thread of its own: the plug-in's windows and timers always run on the
// host's message loop.
std::optional<bool> HostPlatform::pluginRunsItsOwnMessageThread()
{
    return {};
}
