# Builds the VST3 client from a patched copy of Debian's JUCE 7.0.5 wrapper (cmake/patches/), mending:
# - the state reader, which trusts the size field of the private trailer it appends to the state, so a
#   damaged project can make it read before the buffer and hand the processor a wrong length;
# - the Linux run-loop bookkeeping, which forgets every view's entry of a shared host run loop when one
#   view closes, so the editors still open stop receiving events;
# - the audio path, which copies a host block into scratch buffers sized for the block size the host
#   announced, also when the host sends more: such a block now runs in pieces over the host's buffers.
# The rest of JUCE stays as it is.
#
# Call after juce_add_plugin: the copy replaces the wrapper source that juce_audio_plugin_client_VST3
# hands to the VST3 target of this project.

include ("${CMAKE_CURRENT_LIST_DIR}/ApplyJucePatches.cmake")

function (vorna_use_patched_vst3_wrapper)
    set (client_name juce_audio_plugin_client)
    set (original "${JUCE_MODULES_DIR}/${client_name}")
    set (work "${CMAKE_BINARY_DIR}/juce-patched/work")
    set (patched "${CMAKE_BINARY_DIR}/juce-patched/${client_name}")
    set (patch_files
        "${PROJECT_SOURCE_DIR}/cmake/patches/juce-7.0.5-vst3-state-trailer.patch"
        "${PROJECT_SOURCE_DIR}/cmake/patches/juce-7.0.5-vst3-shared-run-loop.patch"
        "${PROJECT_SOURCE_DIR}/cmake/patches/juce-7.0.5-vst3-overlong-blocks.patch")

    # Patched in a scratch folder, then copied only when different, so reconfiguring rebuilds nothing.
    file (REMOVE_RECURSE "${work}")
    file (MAKE_DIRECTORY "${work}/${client_name}/VST3")
    file (COPY_FILE "${original}/VST3/juce_VST3_Wrapper.cpp" "${work}/${client_name}/VST3/juce_VST3_Wrapper.cpp")

    vorna_apply_juce_patches ("${work}" "${original}" ${patch_files})

    configure_file ("${work}/${client_name}/VST3/juce_VST3_Wrapper.cpp" "${patched}/VST3/juce_VST3_Wrapper.cpp" COPYONLY)
    configure_file ("${original}/${client_name}_VST3.cpp" "${patched}/${client_name}_VST3.cpp" COPYONLY)
    # A link, not a copy: the module header includes the original utility headers too, and clang's #pragma once
    # takes two files with the same contents for two headers.
    if (NOT IS_SYMLINK "${patched}/utility")
        file (REMOVE_RECURSE "${patched}/utility")
    endif()
    file (CREATE_LINK "${original}/utility" "${patched}/utility" SYMBOLIC)
    file (REMOVE_RECURSE "${work}")
    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}/VST3/juce_VST3_Wrapper.cpp")

    get_target_property (sources ${client_name}_VST3 INTERFACE_SOURCES)
    set (replaced ${sources})
    list (TRANSFORM replaced REPLACE "^${original}/${client_name}_VST3\\.cpp$" "${patched}/${client_name}_VST3.cpp")

    if (replaced STREQUAL sources)
        message (FATAL_ERROR "The VST3 client source was not found in ${client_name}_VST3: ${sources}")
    endif()

    set_target_properties (${client_name}_VST3 PROPERTIES INTERFACE_SOURCES "${replaced}")
endfunction()
