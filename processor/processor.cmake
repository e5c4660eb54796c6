# Subsystem 1: the processor, its signal chain, parameters, slots and host state, presets and platform layer.
# Every .cpp below processor/ is part of the plug-in library; new files are picked up on the next build.
file (GLOB_RECURSE VORNA_PROCESSOR_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.cpp")
target_sources (VORNA PRIVATE ${VORNA_PROCESSOR_SOURCES})

# The chain never reads floating-point exception flags; without them the compiler may vectorise the shaper loops.
set_source_files_properties ("${CMAKE_CURRENT_LIST_DIR}/dsp/SignalChain.cpp" PROPERTIES COMPILE_OPTIONS -fno-trapping-math)
