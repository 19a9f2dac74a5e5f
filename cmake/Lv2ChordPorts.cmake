# Post-build step of the LV2 bundle: put the chord source's ports after every other port (see
# Lv2ChordPorts.cpp). Included from the top-level list so it can add to LIRA_LV2's steps, after the
# framework's own step that writes the TTL files.
add_executable(lira_lv2_chord_ports ${CMAKE_CURRENT_LIST_DIR}/Lv2ChordPorts.cpp)
target_include_directories(lira_lv2_chord_ports PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(LIRA_LV2 lira_lv2_chord_ports)
add_custom_command(TARGET LIRA_LV2 POST_BUILD
    COMMAND lira_lv2_chord_ports "$<TARGET_FILE_DIR:LIRA_LV2>/dsp.ttl"
    VERBATIM)
