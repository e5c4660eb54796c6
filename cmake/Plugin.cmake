# The target VORNA is the static library with all of VORNA's own code and the JUCE modules, compiled once;
# VORNA_VST3, the tests and the benchmarks link it. The folders' own cmake files add its sources.
juce_add_plugin (VORNA
    PRODUCT_NAME "VORNA"
    COMPANY_NAME "nolSig"
    BUNDLE_ID "com.nolSig.VORNA"
    AAX_IDENTIFIER "com.nolSig.VORNA"
    PLUGIN_MANUFACTURER_CODE NSIG
    PLUGIN_CODE VORN
    VERSION 1.5.4
    FORMATS VST3
    VST3_CATEGORIES Fx Distortion
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD FALSE)

# The VST3 client is built from a patched copy of the framework's wrapper (see the file).
include ("${CMAKE_CURRENT_LIST_DIR}/PatchedVst3Wrapper.cmake")
vorna_use_patched_vst3_wrapper()

# So is juce_gui_basics, for every target of the project that uses it (see the file).
include ("${CMAKE_CURRENT_LIST_DIR}/PatchedGuiBasics.cmake")
vorna_use_patched_gui_basics()

# In the sanitizer build the module takes the sanitizer runtime from the test host that loads it, so its
# references to that runtime stay open (the framework links plug-in modules with --no-undefined).
if (VORNA_FUZZ)
    target_link_options (VORNA_VST3 PRIVATE -Wl,-z,undefs)
endif()

target_include_directories (VORNA PUBLIC "${PROJECT_SOURCE_DIR}")

# The framework's settings, also used by the first-open floor plug-in (tools/floorplugin/).
set (VORNA_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

target_compile_definitions (VORNA PUBLIC ${VORNA_JUCE_DEFINITIONS})

target_link_libraries (VORNA
    PRIVATE
        juce::juce_audio_utils
        juce::juce_dsp
    PUBLIC
        juce::juce_recommended_config_flags
        ${VORNA_SYSTEM_LIBRARIES})

# Consumers of the shared code (tests, benchmarks, tools) see the same headers and definitions as the plug-in.
add_library (vorna_shared INTERFACE)
target_link_libraries (vorna_shared INTERFACE VORNA)
target_include_directories (vorna_shared INTERFACE $<TARGET_PROPERTY:VORNA,INCLUDE_DIRECTORIES>)
target_compile_definitions (vorna_shared INTERFACE $<TARGET_PROPERTY:VORNA,COMPILE_DEFINITIONS>)
