# vorna_apply_juce_patches (<work> <original> <patch>...): applies patches (-p1, paths from the module's folder
# name) to the copies in the scratch folder <work>; configuring stops when one does not apply to the copy of
# <original>, Debian's JUCE module, for example against another JUCE version.

find_program (VORNA_PATCH_PROGRAM patch REQUIRED)

function (vorna_apply_juce_patches work original)
    foreach (patch_file IN LISTS ARGN)
        execute_process (
            COMMAND "${VORNA_PATCH_PROGRAM}" -p1 --binary --forward --silent -i "${patch_file}"
            WORKING_DIRECTORY "${work}"
            RESULT_VARIABLE patch_result)

        if (NOT patch_result EQUAL 0)
            message (FATAL_ERROR "${patch_file} does not apply to ${original}: this build expects Debian's JUCE 7.0.5")
        endif()
    endforeach()

    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
endfunction()
