# Post-build step of the LV2 bundle: put each choice parameter's scale points at its item index
# (see Lv2ScalePoints.cpp). Included from the top-level list so it can add to LIRA_LV2's steps,
# after the framework's own step that writes the TTL files.
add_executable(lira_lv2_scale_points ${CMAKE_CURRENT_LIST_DIR}/Lv2ScalePoints.cpp)
target_include_directories(lira_lv2_scale_points PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(LIRA_LV2 lira_lv2_scale_points)
add_custom_command(TARGET LIRA_LV2 POST_BUILD
    COMMAND lira_lv2_scale_points "$<TARGET_FILE_DIR:LIRA_LV2>/dsp.ttl"
    VERBATIM)
