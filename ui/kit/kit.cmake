# Subsystem 2: the editor's toolkit. Every .cpp below ui/kit/ is part of the plug-in library; new files are
# picked up on the next build.
file (GLOB_RECURSE VORNA_KIT_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
target_sources (VORNA PRIVATE ${VORNA_KIT_SOURCES})
