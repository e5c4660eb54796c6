# Embedded resources, generated at build time from resources/. The order of this list is the order of the
# resource table the plug-in reads, so it is written out rather than globbed.
add_executable (vorna_resgen "${PROJECT_SOURCE_DIR}/tools/resgen/ResourceGenerator.cpp")

set (VORNA_RESOURCE_FILES
    "presets/Classic OD.nol"
    "presets/Grind-y Bass.nol"
    "presets/Heat.nol"
    "presets/Kick Attack.nol"
    "presets/Old Radio FX.nol"
    "presets/Vintage Overheads.nol"
    "presets/Default.nol"
    "presets/Midnight Sauce.nol"
    "presets/Velvet Grind.nol"
    "presets/Solo Sizzler.nol"
    "images/WEX_PEDALS_OD_LED.png"
    "fonts/JostBlack.ttf"
    "images/ZEB_PEDALS_OD_KNOB.png"
    "images/ZEB_PEDALS_OD_SWITCH.png"
    "images/ZEB_PEDALS_OD_TOGGLE.png"
    "fonts/MontserratBold.ttf"
    "fonts/MontserratLight.ttf"
    "fonts/MontserratMedium.ttf"
    "images/PEDALS_BG.png"
    "images/PEDALS_WHITE_KNOB.png")

set (VORNA_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
set (VORNA_RESOURCE_PATHS)
set (VORNA_RESOURCE_SOURCES "${VORNA_GENERATED_DIR}/BinaryDataIndex.cpp")
set (index 0)
foreach (file IN LISTS VORNA_RESOURCE_FILES)
    math (EXPR index "${index} + 1")
    list (APPEND VORNA_RESOURCE_PATHS "${CMAKE_CURRENT_LIST_DIR}/${file}")
    list (APPEND VORNA_RESOURCE_SOURCES "${VORNA_GENERATED_DIR}/BinaryData${index}.cpp")
endforeach()

add_custom_command (
    OUTPUT "${VORNA_GENERATED_DIR}/BinaryData.h" ${VORNA_RESOURCE_SOURCES}
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${VORNA_GENERATED_DIR}"
    COMMAND vorna_resgen "${VORNA_GENERATED_DIR}" ${VORNA_RESOURCE_PATHS}
    DEPENDS vorna_resgen ${VORNA_RESOURCE_PATHS}
    COMMENT "Embedding resources"
    VERBATIM)

target_sources (VORNA PRIVATE ${VORNA_RESOURCE_SOURCES})
target_include_directories (VORNA PUBLIC "${VORNA_GENERATED_DIR}")
