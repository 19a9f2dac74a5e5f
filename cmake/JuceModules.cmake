# The framework's module targets are interface libraries: linking one compiles its sources, and those
# of every module it needs, into the linking target. LIRA compiles each module into one static library
# instead and passes on only what using it takes (headers, flags, system libraries), so a program that
# links several of these libraries compiles no module twice.
function(lira_compile_juce_modules target)
    foreach(module IN LISTS ARGN)
        get_target_property(sources juce::${module} INTERFACE_JUCE_MODULE_SOURCES)
        get_target_property(definitions juce::${module} INTERFACE_COMPILE_DEFINITIONS)
        get_target_property(module_path juce::${module} INTERFACE_JUCE_MODULE_PATH)
        get_target_property(dependencies juce::${module} INTERFACE_LINK_LIBRARIES)
        target_sources(${target} PRIVATE ${sources})
        target_compile_definitions(${target} PUBLIC "${definitions}")
        target_include_directories(${target} PUBLIC ${module_path})
        # Other modules are compiled where they are listed; everything else (system libraries, the
        # SDK headers the hosting code needs) is linked here.
        foreach(dependency IN LISTS dependencies)
            set(dependency_sources "")
            if(TARGET ${dependency})
                get_target_property(dependency_sources ${dependency} INTERFACE_JUCE_MODULE_SOURCES)
            endif()
            if(NOT dependency_sources)
                target_link_libraries(${target} PRIVATE ${dependency})
            endif()
        endforeach()
    endforeach()
endfunction()
