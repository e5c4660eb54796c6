# Subsystem 3: the editor. Every .cpp below ui/editor/ is part of the plug-in library; new files are picked
# up on the next build.
file (GLOB_RECURSE VORNA_EDITOR_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
target_sources (VORNA PRIVATE ${VORNA_EDITOR_SOURCES})
