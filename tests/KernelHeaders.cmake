# Holds the vector kernels to the rule their sources state: after a kernel source's instruction-set pragma, and in
# every project header that the source reaches (through the headers those include in turn), no library header is
# included. A library inline compiled under the pragma may be the copy the linker keeps for the whole program, and
# then runs on a CPU without those instructions. A kernel source may include library headers before its pragma.
# Only <cstdint> is let through: it declares types and no code.
# ctest runs it with ROOT (the source tree, or a tree with a planted fault that the check must find).

cmake_policy (VERSION 3.22)

set (codelessHeaders cstdint)
set (problems "")
set (reached "")
file (GLOB kernelSources "${ROOT}/engine/Kernel*.cpp")

if (NOT kernelSources)
    message (FATAL_ERROR "No kernel sources in ${ROOT}/engine")
endif()

# The includes of a file as "<name>" or "\"name\"", each after the line of the file's first target pragma when
# afterPragma is set.
function (readIncludes file afterPragma result)
    file (STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*(include|pragma)")
    set (includes "")
    if (afterPragma)
        set (counting FALSE)
    else()
        set (counting TRUE)
    endif()

    foreach (line IN LISTS lines)
        if (line MATCHES "^[ \t]*#[ \t]*pragma[ \t]+(GCC[ \t]+target|clang[ \t]+attribute[ \t]+push)")
            set (counting TRUE)
        elseif (counting AND line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"])")
            list (APPEND includes "${CMAKE_MATCH_1}")
        endif()
    endforeach()

    set (${result} "${includes}" PARENT_SCOPE)
endfunction()

foreach (source IN LISTS kernelSources)
    get_filename_component (sourceName "${source}" NAME)
    readIncludes ("${source}" TRUE includes)
    set (queue "")

    foreach (include IN LISTS includes)
        if (include MATCHES "^<(.*)>$")
            list (APPEND problems "${sourceName} includes <${CMAKE_MATCH_1}> after its target pragma")
        elseif (include MATCHES "^\"(.*)\"$")
            list (APPEND queue "${CMAKE_MATCH_1}|${sourceName}")
        endif()
    endforeach()

    # Breadth first through the project's own headers, remembering who included each, for the message.
    while (queue)
        list (POP_FRONT queue entry)
        string (REPLACE "|" ";" parts "${entry}")
        list (GET parts 0 header)
        list (GET parts 1 via)

        if (NOT EXISTS "${ROOT}/engine/${header}")
            list (APPEND problems "${via} includes \"${header}\", which is not one of the engine's own headers")
            continue()
        endif()

        if ("${header}" IN_LIST reached)
            continue()
        endif()

        list (APPEND reached "${header}")
        readIncludes ("${ROOT}/engine/${header}" FALSE includes)

        foreach (include IN LISTS includes)
            if (include MATCHES "^<(.*)>$")
                if (NOT "${CMAKE_MATCH_1}" IN_LIST codelessHeaders)
                    list (APPEND problems "${header} (reached from ${sourceName} through ${via}) includes <${CMAKE_MATCH_1}>")
                endif()
            elseif (include MATCHES "^\"(.*)\"$")
                list (APPEND queue "${CMAKE_MATCH_1}|${header}")
            endif()
        endforeach()
    endwhile()
endforeach()

if (problems)
    list (REMOVE_DUPLICATES problems)
    string (REPLACE ";" "\n  " report "${problems}")
    message (FATAL_ERROR "The vector kernels reach library code compiled under their instruction sets:\n  ${report}")
endif()

list (LENGTH reached numHeaders)
message (STATUS "The kernel sources reach ${numHeaders} headers of their own, none of which includes a library header")
