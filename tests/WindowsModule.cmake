# Holds the Windows module to what a host on a bare Windows machine needs: it imports only DLLs that come with
# Windows (the C++ runtime, threads, zlib, libjpeg and libpng are linked in), and it exports the three entry points
# a VST3 host calls. ctest runs it with OBJDUMP (MinGW-w64's) and MODULE (Contents/x86_64-win/Veylith.vst3).

cmake_policy (VERSION 3.22)

set (windowsDlls
    advapi32 comdlg32 dxgi gdi32 imm32 kernel32 msvcrt ole32 oleaut32 rpcrt4 shell32 shlwapi user32 version
    wininet winmm ws2_32 wsock32)

execute_process (COMMAND "${OBJDUMP}" -p "${MODULE}" OUTPUT_VARIABLE headers RESULT_VARIABLE result)

if (NOT result EQUAL 0)
    message (FATAL_ERROR "${OBJDUMP} could not read ${MODULE}")
endif()

set (problems "")
string (REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")

foreach (import IN LISTS imports)
    string (REGEX REPLACE "DLL Name: (.+)\\.[dD][lL][lL]$" "\\1" dll "${import}")
    string (TOLOWER "${dll}" dll)

    if (NOT dll IN_LIST windowsDlls)
        string (APPEND problems "imports ${dll}.dll, which Windows does not ship\n")
    endif()
endforeach()

foreach (entryPoint GetPluginFactory InitDll ExitDll)
    if (NOT headers MATCHES "\\] ${entryPoint}\n")
        string (APPEND problems "does not export ${entryPoint}\n")
    endif()
endforeach()

if (problems)
    message (FATAL_ERROR "${MODULE}:\n${problems}")
endif()
