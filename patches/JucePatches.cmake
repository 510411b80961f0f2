# JUCE cannot be upgraded here, so a fault of JUCE's that reaches our users is mended by the smallest reviewed
# patch, kept in this folder as a diff whose first line says why. Configuring applies it to a copy of the source
# it mends, and the copy is compiled in place of the original; a patch that no longer applies exactly stops the
# configuration.

find_program (PATCH_PROGRAM patch REQUIRED)

# The copy of `original` with `diff` applied, as `patched`, rewritten only when its content changes.
function (veylith_apply_patch original diff patched)
    get_filename_component (folder "${patched}" DIRECTORY)
    file (MAKE_DIRECTORY "${folder}")

    execute_process (COMMAND "${PATCH_PROGRAM}" --fuzz=0 --batch --silent --reject-file=- --output=${patched}.new
                             "${original}" "${diff}"
                     RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

    if (NOT result EQUAL 0)
        message (FATAL_ERROR "${diff} no longer applies to ${original}:\n${output}")
    endif()

    configure_file ("${patched}.new" "${patched}" COPYONLY)
    file (REMOVE "${patched}.new")
    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}" "${diff}")
endfunction()

# `target`'s interface (a JUCE module or wrapper) compiles `replacement` in place of `original`.
function (veylith_replace_interface_source target original replacement)
    get_target_property (sources ${target} INTERFACE_SOURCES)
    list (FIND sources "${original}" index)

    if (index EQUAL -1)
        message (FATAL_ERROR "JUCE's ${target} target no longer compiles ${original}")
    endif()

    list (REMOVE_AT sources ${index})
    list (INSERT sources ${index} "${replacement}")
    set_target_properties (${target} PROPERTIES INTERFACE_SOURCES "${sources}")
endfunction()

# The VST3 wrapper that goes into Veylith.vst3: JUCE's VST3 client target compiles the patched copy instead of
# its own juce_audio_plugin_client_VST3.cpp, whose one line includes the original wrapper.
function (veylith_use_patched_vst3_wrapper)
    get_target_property (modules juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set (client "${modules}/juce_audio_plugin_client")
    set (patched "${CMAKE_BINARY_DIR}/patched-juce/juce_VST3_Wrapper.cpp")

    veylith_apply_patch ("${client}/VST3/juce_VST3_Wrapper.cpp" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/juce_VST3_Wrapper.diff"
                         "${patched}")
    veylith_replace_interface_source (juce_audio_plugin_client_VST3 "${client}/juce_audio_plugin_client_VST3.cpp"
                                      "${patched}")

    # The copy finds its neighbours ("../utility/…") from the original's folder.
    set_source_files_properties ("${patched}" PROPERTIES INCLUDE_DIRECTORIES "${client}/VST3")
endfunction()

# JUCE's GUI module, in every target that compiles it (the plug-in's shared code and the test hosts alike): its one
# source, juce_gui_basics.cpp, includes the Windows window code by a path relative to its own folder, which no
# include path can redirect, so the module is compiled from a copy of its folder that holds the patched file. The
# patch changes only Windows code; the Linux build compiles the same copy.
function (veylith_use_patched_gui_basics)
    get_target_property (modules juce_gui_basics INTERFACE_JUCE_MODULE_PATH)
    set (module "${modules}/juce_gui_basics")
    set (copy "${CMAKE_BINARY_DIR}/patched-juce/juce_gui_basics")
    set (patchedFile native/juce_win32_Windowing.cpp)

    # Copied keeping the originals' times, so a configuration rewrites only what changed.
    file (COPY "${module}/" DESTINATION "${copy}" PATTERN juce_win32_Windowing.cpp EXCLUDE)
    veylith_apply_patch ("${module}/${patchedFile}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/juce_win32_Windowing.diff"
                         "${copy}/${patchedFile}")
    veylith_replace_interface_source (juce_gui_basics "${module}/juce_gui_basics.cpp" "${copy}/juce_gui_basics.cpp")
endfunction()
