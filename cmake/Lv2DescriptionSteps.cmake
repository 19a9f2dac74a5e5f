# Post-build steps of the LV2 bundle that rewrite the dsp.ttl the framework's own step has written.
# Included from the top-level list so they can add to LIRA_LV2's steps, after the framework's; they
# run in the order they are added here. Each tool leaves a file it has already rewritten as it is.
function(lira_lv2_description_step tool source)
    add_executable(${tool} ${CMAKE_CURRENT_LIST_DIR}/${source})
    target_include_directories(${tool} PRIVATE ${CMAKE_SOURCE_DIR})
    add_dependencies(LIRA_LV2 ${tool})
    add_custom_command(TARGET LIRA_LV2 POST_BUILD
        COMMAND ${tool} "$<TARGET_FILE_DIR:LIRA_LV2>/dsp.ttl"
        VERBATIM)
endfunction()

# The framework writes choice scale points at normalised positions; move them to the item indices.
lira_lv2_description_step(lira_lv2_scale_points Lv2ScalePoints.cpp)
# The framework numbers the chord source's ports before the others; move them after the last one.
lira_lv2_description_step(lira_lv2_chord_ports Lv2ChordPorts.cpp)
