set (CMAKE_CXX_STANDARD 17)
set (CMAKE_CXX_STANDARD_REQUIRED ON)
set (CMAKE_EXPORT_COMPILE_COMMANDS ON)

if (NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set (CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

find_program (CCACHE_PROGRAM ccache)
if (CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set (CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set (CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

option (VORNA_BUILD_TESTS "Build the tests, the test host and the benchmarks" ON)
option (VORNA_TSAN "Build only the plug-in library and the state stress test, under ThreadSanitizer" OFF)

if (VORNA_TSAN)
    set (CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g -DNDEBUG")
    set (CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g -DNDEBUG")
    add_compile_options (-fsanitize=thread)
    add_link_options (-fsanitize=thread)
endif()

# Debian's JUCE leaves out these third-party libraries; the system ones are linked instead.
set (VORNA_SYSTEM_LIBRARIES z png jpeg FLAC vorbis vorbisenc vorbisfile ogg)
