# Writes the manual page of lumigraf-cli (gzip-compressed) from the program's own help:
# help2man reads the overview from --help, and every command's --help text becomes a
# subsection of COMMANDS, so the page cannot say other than the program.
#   cmake -DCLI=... -DHELP2MAN=... -DVERSION=... -DOUTPUT=.../lumigraf-cli.1.gz -P ManualPage.cmake
execute_process(COMMAND "${CLI}" --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CLI} --help failed: ${status}")
endif()

# The roff text of one help: kept as typed, backslashes and leading dots made plain.
function(as_roff text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The commands are the lines "  NAME  summary" below "Commands:".
string(REGEX MATCH "Commands:\n(.*)\n\n" listed "${usage}")
string(REPLACE "\n" ";" listed "${CMAKE_MATCH_1}")
set(names)
foreach(line IN LISTS listed)
    if(line MATCHES "^  ([a-z]+) ")
        list(APPEND names ${CMAKE_MATCH_1})
    endif()
endforeach()
if(NOT names)
    message(FATAL_ERROR "${CLI} --help lists no commands")
endif()
set(include "[COMMANDS]\n")
foreach(name IN LISTS names)
    execute_process(COMMAND "${CLI}" ${name} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${CLI} ${name} --help failed: ${status}")
    endif()
    as_roff("${help}" help)
    string(APPEND include ".SS ${name}\n.nf\n${help}.fi\n")
endforeach()

get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(WRITE "${folder}/lumigraf-cli.h2m" "${include}")
execute_process(
    COMMAND "${HELP2MAN}" --no-info --version-string=${VERSION}
            "--name=apply watermark designs to batches of pictures"
            "--include=${folder}/lumigraf-cli.h2m" "--output=${folder}/lumigraf-cli.1" "${CLI}"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man failed: ${status}")
endif()
# -n leaves out the name and time, so the same help gives the same bytes.
execute_process(COMMAND gzip -9nf "${folder}/lumigraf-cli.1" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed: ${status}")
endif()
