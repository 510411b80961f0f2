# Holds the code's folders to their layering, header files included: fails when a file includes a header from a
# folder that its own folder does not use, or when one class has members defined in more than one folder.
# ctest runs it with ROOT (the source tree), LAYERS and, for each layer, USES_<layer> (comma-separated), taken
# from the root CMakeLists.txt.

string (REPLACE "," ";" layers "${LAYERS}")
set (problems "")
set (definedClasses "")

foreach (layer IN LISTS layers)
    string (REPLACE "," ";" uses "${USES_${layer}}")
    file (GLOB files "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp" "${ROOT}/${layer}/native/*.cpp")

    foreach (file IN LISTS files)
        get_filename_component (fileName "${file}" NAME)

        file (STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")

        foreach (line IN LISTS includes)
            string (REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
            set (allowed FALSE)

            foreach (folder IN LISTS uses)
                if (EXISTS "${ROOT}/${folder}/${header}")
                    set (allowed TRUE)
                endif()
            endforeach()

            if (NOT allowed)
                foreach (other IN LISTS layers)
                    if (EXISTS "${ROOT}/${other}/${header}")
                        list (APPEND problems "${layer}/${fileName} includes ${other}/${header}, from a layer it does not use")
                    endif()
                endforeach()
            endif()
        endforeach()

        # Definitions stand at the start of a line: `Type Class::member (` or `Class::Class (`.
        if (fileName MATCHES "\\.cpp$")
            file (STRINGS "${file}" definitions REGEX "^[A-Za-z_].*[A-Za-z_][A-Za-z0-9_]*::~?[A-Za-z_][A-Za-z0-9_]* ?\\(")

            foreach (line IN LISTS definitions)
                string (REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)::~?[A-Za-z_][A-Za-z0-9_]* ?\\(" definition "${line}")
                set (class "${CMAKE_MATCH_1}")
                list (APPEND definedClasses "${class}")
                list (APPEND folders_${class} "${layer}")
                list (REMOVE_DUPLICATES folders_${class})
            endforeach()
        endif()
    endforeach()
endforeach()

list (REMOVE_DUPLICATES definedClasses)

foreach (class IN LISTS definedClasses)
    list (LENGTH folders_${class} count)

    if (count GREATER 1)
        string (REPLACE ";" ", " where "${folders_${class}}")
        list (APPEND problems "${class} has members defined in ${where}")
    endif()
endforeach()

if (problems)
    string (REPLACE ";" "\n  " report "${problems}")
    message (FATAL_ERROR "The folders break their layering:\n  ${report}")
endif()

list (LENGTH definedClasses numClasses)
message (STATUS "Every include stays within its layers; ${numClasses} classes each define their members in one folder")
