set (CMAKE_CXX_STANDARD 17)
set (CMAKE_CXX_STANDARD_REQUIRED ON)
set (CMAKE_EXPORT_COMPILE_COMMANDS ON)

if (NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set (CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# Paths inside the checkout are hashed relative to it (and the build folder's own path is left out), so a fresh
# clone elsewhere, or a second build folder, reuses what an earlier build compiled.
find_program (CCACHE_PROGRAM ccache)
if (CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set (VORNA_CCACHE_LAUNCHER "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
                               "${CCACHE_PROGRAM}")
    set (CMAKE_C_COMPILER_LAUNCHER ${VORNA_CCACHE_LAUNCHER})
    set (CMAKE_CXX_COMPILER_LAUNCHER ${VORNA_CCACHE_LAUNCHER})
endif()

option (VORNA_BUILD_TESTS "Build the tests, the test host and the benchmarks" ON)
option (VORNA_TSAN "Build only the plug-in library and the state stress test, under ThreadSanitizer" OFF)
option (VORNA_FUZZ "Build the fuzz targets, the unit tests and the stress test under AddressSanitizer and UndefinedBehaviorSanitizer (clang)" OFF)

if (VORNA_TSAN)
    set (CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g -DNDEBUG")
    set (CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g -DNDEBUG")
    add_compile_options (-fsanitize=thread)
    add_link_options (-fsanitize=thread)
endif()

# One configuration serves both the fuzz targets and the unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, so JUCE is compiled once for both. All code carries libFuzzer's coverage
# instrumentation; only the fuzz targets link libFuzzer itself. Undefined behaviour stays recoverable so
# that tests/sanitizers/ubsan.supp can name the framework's own; the programs halt on anything else.
if (VORNA_FUZZ)
    if (NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message (FATAL_ERROR "VORNA_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14)")
    endif()

    set (CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g -DNDEBUG")
    set (CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g -DNDEBUG")
    set (VORNA_SANITIZERS address,undefined)
    add_compile_options (-fsanitize=${VORNA_SANITIZERS},fuzzer-no-link -fno-omit-frame-pointer
                         -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/tests/sanitizers/coverage-ignore.txt)
    add_link_options (-fsanitize=${VORNA_SANITIZERS})
endif()

# Debian's JUCE leaves out these third-party libraries; the system ones are linked instead.
set (VORNA_SYSTEM_LIBRARIES z png jpeg FLAC vorbis vorbisenc vorbisfile ogg)
