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

# The VST3 wrapper that goes into Veylith.vst3: JUCE's VST3 client target compiles the patched copy instead of
# its own juce_audio_plugin_client_VST3.cpp, whose one line includes the original wrapper.
function (veylith_use_patched_vst3_wrapper)
    get_target_property (modules juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set (client "${modules}/juce_audio_plugin_client")
    set (patched "${CMAKE_BINARY_DIR}/patched-juce/juce_VST3_Wrapper.cpp")

    veylith_apply_patch ("${client}/VST3/juce_VST3_Wrapper.cpp" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/juce_VST3_Wrapper.diff"
                         "${patched}")

    get_target_property (sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list (FIND sources "${client}/juce_audio_plugin_client_VST3.cpp" index)

    if (index EQUAL -1)
        message (FATAL_ERROR "JUCE's VST3 client target no longer compiles ${client}/juce_audio_plugin_client_VST3.cpp")
    endif()

    list (REMOVE_AT sources ${index})
    list (INSERT sources ${index} "${patched}")
    set_target_properties (juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${sources}")

    # The copy finds its neighbours ("../utility/…") from the original's folder.
    set_source_files_properties ("${patched}" PROPERTIES INCLUDE_DIRECTORIES "${client}/VST3")
endfunction()
