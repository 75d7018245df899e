# The licence and third-party notices of each program, made from the build's own list.
#
# Included by cpack.cmake once the targets exist. zelmo_add_notices(<program>) walks the link
# graph of <program>: the imported targets (Qt, QCoro, zlib, ...) it links, and every file that
# a target it links names in its ZELMO_EMBEDDED_FILES property (the Lato faces of
# zelmo_resources, the header of a header-only library). packaging/notices.py turns these into
#   ${CMAKE_BINARY_DIR}/notices/<program>/NOTICES.txt  the licence and one notice per component:
#                                                       plain text that reads as Markdown
#   ${CMAKE_BINARY_DIR}/notices/<program>/copyright    the Debian copyright file (DEP-5; Linux)
# under the target <program>-notices (part of ALL).
#
# On Linux the shared libraries come from `ldd` of <program>-linkage, an empty program linked
# with the external libraries of <program> (none of the project's own targets) and without
# --as-needed: it loads what <program> can load, a little more than the linker keeps. Since the
# probe is not <program> and links nothing of the project, NOTICES.txt can be compiled into the
# program as a resource (of zelmo_resources, say) without a cycle. Each library and
# embedded file is traced to its Debian package. On Windows the components are the ports of the
# vcpkg tree the build uses; `notices.py check` in the Windows workflow then finds the port of
# every DLL the installer carries.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
get_filename_component(ZELMO_ROOT_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# A header-only library is compiled into whatever includes it; its main header stands for it.
function(zelmo_header_stands_for target header cache_var)
    if(NOT TARGET ${target})
        return()
    endif()
    get_target_property(includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
    find_file(${cache_var} ${header} PATHS ${includes} NO_DEFAULT_PATH)
    if(${cache_var})
        set_property(TARGET ${target} PROPERTY ZELMO_EMBEDDED_FILES "${${cache_var}}")
    endif()
endfunction()
zelmo_header_stands_for(nlohmann_json::nlohmann_json nlohmann/json.hpp ZELMO_NLOHMANN_JSON_HEADER)
zelmo_header_stands_for(Boost::headers boost/beast.hpp ZELMO_BOOST_BEAST_HEADER)

# zelmo_link_closure(<target> <links-var> <embedded-var>)
function(zelmo_link_closure target links_var embedded_var)
    set(pending ${target})
    set(seen)
    set(links)
    set(embedded)
    while(pending)
        list(POP_FRONT pending item)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" item "${item}")
        # CMake marks links made from another folder with ::@(...) and ::@.
        if(item MATCHES "^::@" OR item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen "${item}")
        if(TARGET "${item}")
            get_target_property(files "${item}" ZELMO_EMBEDDED_FILES)
            if(files)
                list(APPEND embedded ${files})
            endif()
            get_target_property(imported "${item}" IMPORTED)
            if(imported)
                list(APPEND links "${item}")
                continue()
            endif()
            foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
                get_target_property(next "${item}" ${property})
                if(next)
                    list(APPEND pending ${next})
                endif()
            endforeach()
        elseif(item MATCHES "^[A-Za-z0-9_]+::")
            message(FATAL_ERROR "${target} links ${item}, an imported target not visible at the top "
                "level: import it with GLOBAL (find_package(... GLOBAL), pkg_check_modules(... "
                "IMPORTED_TARGET GLOBAL ...)) so the notices can name what it brings")
        elseif(item MATCHES "TARGET_OBJECTS")
            # Objects of the project's own targets (Qt's compiled resources): nothing third-party,
            # and leaving them out keeps the probe from depending on what the program compiles in.
            continue()
        elseif(NOT item MATCHES "^-")
            # A library by name or path, or a generator expression: left to the linker.
            list(APPEND links "${item}")
        endif()
    endwhile()
    list(REMOVE_ITEM links ${target})
    list(REMOVE_DUPLICATES embedded)
    set(${links_var} ${links} PARENT_SCOPE)
    set(${embedded_var} ${embedded} PARENT_SCOPE)
endfunction()

function(zelmo_add_notices program)
    zelmo_link_closure(${program} links embedded)
    set(out "${CMAKE_BINARY_DIR}/notices/${program}")
    set(outputs "${out}/NOTICES.txt")
    set(arguments make --program ${program} --version ${PROJECT_VERSION}
        --licence "${ZELMO_ROOT_DIR}/LICENSE" --notices "${out}/NOTICES.txt")
    foreach(file IN LISTS embedded)
        list(APPEND arguments --embedded "${file}")
    endforeach()
    set(depends "${ZELMO_PACKAGING_DIR}/notices.py" "${ZELMO_ROOT_DIR}/LICENSE" ${embedded})
    if(WIN32)
        if(NOT DEFINED VCPKG_INSTALLED_DIR OR NOT DEFINED VCPKG_TARGET_TRIPLET)
            message(WARNING "No vcpkg tree: the notices of ${program} cannot be made")
            return()
        endif()
        list(APPEND arguments --vcpkg "${VCPKG_INSTALLED_DIR}/${VCPKG_TARGET_TRIPLET}")
    else()
        get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
        if("CXX" IN_LIST languages)
            set(probe_source "${CMAKE_BINARY_DIR}/notices/linkage_probe.cpp")
        else()
            set(probe_source "${CMAKE_BINARY_DIR}/notices/linkage_probe.c")
        endif()
        if(NOT EXISTS "${probe_source}")
            file(WRITE "${probe_source}" "int main(void) { return 0; }\n")
        endif()
        add_executable(${program}-linkage EXCLUDE_FROM_ALL "${probe_source}")
        set_target_properties(${program}-linkage PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
        target_link_libraries(${program}-linkage PRIVATE ${links})
        target_link_options(${program}-linkage PRIVATE "LINKER:--no-as-needed")
        list(APPEND arguments --linkage "$<TARGET_FILE:${program}-linkage>" --copyright "${out}/copyright")
        list(APPEND outputs "${out}/copyright")
        list(APPEND depends ${program}-linkage)
        # Changes with every package installed or upgraded, so the versions named stay current.
        if(EXISTS /var/lib/dpkg/status)
            list(APPEND depends /var/lib/dpkg/status)
        endif()
    endif()
    add_custom_command(OUTPUT ${outputs}
        COMMAND "${Python3_EXECUTABLE}" "${ZELMO_PACKAGING_DIR}/notices.py" ${arguments}
        DEPENDS ${depends}
        COMMENT "Licence and notices of ${program}"
        VERBATIM)
    add_custom_target(${program}-notices ALL DEPENDS ${outputs})
endfunction()

# zelmo_add_notices_resource(<program> <target>)
#
# Compiles notices/<program>/NOTICES.txt into <target> as the Qt resource
# :/notices/NOTICES.txt, for the About dialog. Called from the top-level CMakeLists.txt after
# cpack.cmake, once zelmo_add_notices(<program>) has made the rule, so that the resource's rcc
# step lives in the same folder as the command that writes the file and waits for it through
# <program>-notices. No cycle: that command reads only the linkage probe (external libraries)
# and files outside the build, never <target>. Without notices (Windows with no vcpkg tree)
# nothing is compiled in and the dialog says so.
function(zelmo_add_notices_resource program target)
    if(NOT TARGET ${program}-notices)
        return()
    endif()
    set(file "${CMAKE_BINARY_DIR}/notices/${program}/NOTICES.txt")
    set_source_files_properties("${file}" PROPERTIES GENERATED TRUE QT_RESOURCE_ALIAS "NOTICES.txt")
    qt_add_resources(${target} "${program}_notices"
        PREFIX "/notices"
        FILES "${file}"
        OUTPUT_TARGETS made)
    # A static library compiles its resources in object libraries of their own (made here);
    # any other target compiles them itself. Qt also makes a target for the rcc step alone.
    # Each of these targets' Makefiles holds its own copy of the rules that write the notices
    # and run rcc: they wait for each other in turn, or a parallel build runs a rule twice at
    # once on the same file.
    set(consumers ${made} ${target})
    set(rcc_step ${target}_${program}_notices)
    if(TARGET ${rcc_step})
        add_dependencies(${rcc_step} ${program}-notices)
        set(waits_for ${rcc_step})
    else()
        set(waits_for ${program}-notices)
    endif()
    foreach(consumer IN LISTS consumers)
        add_dependencies(${consumer} ${waits_for})
    endforeach()
endfunction()
