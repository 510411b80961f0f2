# Cross-builds the Windows x86-64 module (and its tests and tools) with Debian's MinGW-w64, posix threads.
# Usage: cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=tools/WindowsToolchain.cmake

set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set (CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set (CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The libraries Debian ships only for Linux, built for Windows by tools/build-windows-libs.sh.
set (VEYLITH_WINDOWS_LIBS "${CMAKE_CURRENT_LIST_DIR}/../build/windows-libs/prefix")
get_filename_component (VEYLITH_WINDOWS_LIBS "${VEYLITH_WINDOWS_LIBS}" ABSOLUTE)

set (CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${VEYLITH_WINDOWS_LIBS}")
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# JUCE's CMake package is the native one (its juceaide runs on the build machine), outside the target's root.
if (NOT JUCE_DIR)
    file (GLOB juceConfigs /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake /usr/lib/cmake/JUCE-*/JUCEConfig.cmake)
    list (GET juceConfigs 0 juceConfig)
    get_filename_component (juceDir "${juceConfig}" DIRECTORY)
    set (JUCE_DIR "${juceDir}" CACHE PATH "Debian's JUCE CMake package")
endif()

# The C++ and C runtimes, threads and zlib go inside the module, so it needs only Windows' own DLLs.
set (CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set (CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set (CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
set (ZLIB_USE_STATIC_LIBS ON)

# Test programs run under Wine, so ctest and GoogleTest's test discovery can run them on this machine.
set (CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh")
