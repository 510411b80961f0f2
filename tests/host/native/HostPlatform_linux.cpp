#include "HostPlatform.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace
{
    /** The pid of this display's X server where it is an Xvfb on this machine (as xvfb-run starts it), or 0. */
    int findDisplayServer()
    {
        const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).upToFirstOccurrenceOf (".", false, false);

        if (! display.startsWithChar (':'))
            return 0;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            const auto pid = entry.getFile().getFileName().getIntValue();

            if (pid <= 0)
                continue;

            // Read to the end: files under /proc report a size of zero.
            juce::MemoryBlock cmdline;
            juce::FileInputStream in (entry.getFile().getChildFile ("cmdline"));

            if (! in.openedOk() || in.readIntoMemoryBlock (cmdline) == 0)
                continue;

            // The arguments stand one after another, each ending in a zero byte.
            juce::StringArray args;
            const auto* text = static_cast<const char*> (cmdline.getData());

            for (size_t start = 0; start < cmdline.getSize();)
            {
                const auto length = strnlen (text + start, cmdline.getSize() - start);
                args.add (juce::String::fromUTF8 (text + start, (int) length));
                start += length + 1;
            }

            if (args.size() > 1 && args[0].fromLastOccurrenceOf ("/", false, false) == "Xvfb" && args.contains (display))
                return pid;
        }

        return 0;
    }

    /** User and system CPU seconds the process `pid` has used. */
    double cpuSecondsOf (int pid)
    {
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        juce::StringArray fields;
        fields.addTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
        fields.removeEmptyStrings();

        // Counted after the command name, utime and stime are the 12th and 13th fields.
        if (fields.size() < 13)
            return 0.0;

        return (fields[11].getDoubleValue() + fields[12].getDoubleValue()) / (double) sysconf (_SC_CLK_TCK);
    }

    /** The name the kernel keeps for a thread of this process (the main thread's is the program's). */
    std::string threadName (const juce::File& task)
    {
        std::ifstream comm (task.getChildFile ("comm").getFullPathName().toStdString());
        std::string name;
        std::getline (comm, name);
        return name;
    }
}

const char* HostPlatform::name()   { return "linux"; }

juce::File HostPlatform::moduleOf (const juce::File& bundle)
{
    return bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

juce::File HostPlatform::pluginFileOf (const juce::File& bundle)
{
    return bundle;
}

bool HostPlatform::enterModule (juce::DynamicLibrary& library)
{
    auto* entry = reinterpret_cast<bool (*) (void*)> (library.getFunction ("ModuleEntry"));
    return entry != nullptr && entry (library.getNativeHandle());
}

void HostPlatform::exitModule (juce::DynamicLibrary& library)
{
    if (auto* exit = reinterpret_cast<bool (*)()> (library.getFunction ("ModuleExit")))
        exit();
}

double HostPlatform::processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + 1.0e-6 * (double) usage.ru_utime.tv_usec
         + (double) usage.ru_stime.tv_sec + 1.0e-6 * (double) usage.ru_stime.tv_usec;
}

std::optional<double> HostPlatform::displayServerCpuSeconds()
{
    static const auto server = findDisplayServer();

    if (server <= 0)
        return {};

    return cpuSecondsOf (server);
}

// The VST3 wrapper starts that thread when the plug-in loads and stops it when a view is attached to a host window,
// whose run loop then drives the plug-in's messages. The thread is known by its name: "JUCE Plugin Message Thread"
// is too long for the kernel, so it keeps the program's name, as only the main thread does besides; JUCE's other
// threads here have names of their own.
std::optional<bool> HostPlatform::pluginRunsItsOwnMessageThread()
{
    const auto programName = threadName (juce::File ("/proc/self"));
    const auto mainThread = juce::String ((int) getpid());

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*",
                                                             juce::File::findDirectories))
        if (entry.getFile().getFileName() != mainThread && threadName (entry.getFile()) == programName)
            return true;

    return false;
}
