# Builds juce_gui_basics from a patched copy of Debian's JUCE 7.0.5 module (cmake/patches/), mending the screen
# positions of windows embedded in host windows: the framework kept one parent position for all of a process's
# embedded windows (that of whichever updated last), so plug-in editors in different host windows believed they
# lay at the same spot, and the one in front took the pointer moves, the hover and the mouse wheel meant for the
# others. Each embedded window now keeps its own position, read when it is made and kept current by its pointer
# events, and a window embedded in another host window no longer hides a point from it.
#
# Only the patched files are copies; every other file and folder of the module is a link to Debian's, so the
# module's sources and headers stay Debian's own. The module's target hands the copy to every target of the
# project that uses it (the plug-in library, the test host, the floor plug-in): each compiles it once, as before.

include ("${CMAKE_CURRENT_LIST_DIR}/ApplyJucePatches.cmake")

function (vorna_use_patched_gui_basics)
    set (module juce_gui_basics)
    set (original "${JUCE_MODULES_DIR}/${module}")
    set (work "${CMAKE_BINARY_DIR}/juce-patched/work-${module}")
    set (patched "${CMAKE_BINARY_DIR}/juce-patched/${module}")
    set (patched_files native/juce_linux_Windowing.cpp native/x11/juce_linux_XWindowSystem.cpp)
    set (patch_file "${PROJECT_SOURCE_DIR}/cmake/patches/juce-7.0.5-gui-basics-embedded-window-positions.patch")

    # Patched in a scratch folder, then copied only when different, so reconfiguring rebuilds nothing.
    file (REMOVE_RECURSE "${work}")
    set (mirrored_folders)

    foreach (relative IN LISTS patched_files)
        get_filename_component (folder "${relative}" DIRECTORY)
        file (MAKE_DIRECTORY "${work}/${module}/${folder}")
        file (COPY_FILE "${original}/${relative}" "${work}/${module}/${relative}")

        # The folders on the way to a patched file are real folders in the copy.
        while (folder AND NOT folder IN_LIST mirrored_folders)
            list (APPEND mirrored_folders "${folder}")
            get_filename_component (folder "${folder}" DIRECTORY)
        endwhile()
    endforeach()

    vorna_apply_juce_patches ("${work}" "${original}" "${patch_file}")

    # The module's folder and those on the way to a patched file hold links to the originals, except for those
    # folders themselves and the patched files. The unity source is a copy too, so that its includes resolve in
    # the copy's folder.
    foreach (folder IN ITEMS . ${mirrored_folders})
        file (GLOB entries LIST_DIRECTORIES true RELATIVE "${original}" "${original}/${folder}/*")
        file (MAKE_DIRECTORY "${patched}/${folder}")

        foreach (relative IN LISTS entries)
            set (target "${patched}/${relative}")

            if (relative IN_LIST mirrored_folders)
                if (IS_SYMLINK "${target}")
                    file (REMOVE "${target}")
                endif()
            elseif (relative IN_LIST patched_files OR relative STREQUAL "${module}.cpp")
                if (IS_SYMLINK "${target}")
                    file (REMOVE "${target}")
                endif()

                set (from "${original}/${relative}")
                if (relative IN_LIST patched_files)
                    set (from "${work}/${module}/${relative}")
                endif()

                configure_file ("${from}" "${target}" COPYONLY)
            else()
                set (link_target "")
                if (IS_SYMLINK "${target}")
                    file (READ_SYMLINK "${target}" link_target)
                endif()

                if (NOT link_target STREQUAL "${original}/${relative}")
                    file (REMOVE_RECURSE "${target}")
                    file (CREATE_LINK "${original}/${relative}" "${target}" SYMBOLIC)
                endif()
            endif()
        endforeach()
    endforeach()

    file (REMOVE_RECURSE "${work}")
    list (TRANSFORM patched_files PREPEND "${original}/" OUTPUT_VARIABLE original_files)
    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${original_files})

    get_target_property (sources ${module} INTERFACE_SOURCES)
    set (replaced ${sources})
    list (TRANSFORM replaced REPLACE "^${original}/${module}\\.cpp$" "${patched}/${module}.cpp")

    if (replaced STREQUAL sources)
        message (FATAL_ERROR "The module source was not found in ${module}: ${sources}")
    endif()

    set_target_properties (${module} PROPERTIES INTERFACE_SOURCES "${replaced}")
endfunction()
