# Refuses an include that goes the wrong way between the source folders. The core
# goes platform < layers < output < imagelist/editor models; the windows (app and the
# view folders) and the programs sit on top. Run in script mode:
#   cmake -DSOURCE_DIR=<src> -P CheckLayering.cmake
# It fails with the offending file and line listed.

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# Folder: the top-level folders its files must not include from.
set(above_platform layers output imagelist editor app cli uninstall)
set(above_layers output imagelist editor app cli uninstall)
set(above_output imagelist editor app cli uninstall)
set(above_imagelist editor app cli uninstall)
set(above_editor app cli uninstall)

set(faults "")
foreach(folder platform layers output imagelist editor)
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
        # The widgets over a model live in its view/ folder, above the core.
        if(relative MATCHES "/view/")
            continue()
        endif()
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            set(bad "")
            foreach(upper IN LISTS above_${folder})
                if(line MATCHES "[\"<](\\.\\./)*${upper}/")
                    set(bad ${upper})
                endif()
            endforeach()
            if(line MATCHES "QtWidgets|[\"<](\\.\\./)*[A-Za-z/]*view/")
                set(bad widgets)
            endif()
            if(bad)
                string(STRIP "${line}" line)
                string(APPEND faults "  ${relative}: ${line}\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Includes that go up the layers (a lower folder may not use a higher one):\n${faults}")
endif()
