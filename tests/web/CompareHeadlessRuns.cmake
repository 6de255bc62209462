# Plays LEVELS autoplayed levels from SEED with the game compiled to WebAssembly (under node)
# and with the desktop program, and fails unless both print the same level lines.
execute_process(COMMAND node --no-experimental-fetch ${NODE_PROGRAM} ${LEVELS} ${SEED}
    OUTPUT_VARIABLE web RESULT_VARIABLE webStatus ERROR_VARIABLE webErrors)
string(RANDOM LENGTH 12 suffix)
set(folder "$ENV{TMPDIR}")
if(NOT folder)
    set(folder /tmp)
endif()
set(folder "${folder}/vitrok-compare-${suffix}")
execute_process(COMMAND ${DESKTOP_PROGRAM} --headless --autoplay --levels ${LEVELS} --seed ${SEED}
                        --data-dir ${folder}
    OUTPUT_VARIABLE desktop RESULT_VARIABLE desktopStatus ERROR_VARIABLE desktopErrors)
file(REMOVE_RECURSE "${folder}")
if(NOT webStatus EQUAL 0 OR NOT desktopStatus EQUAL 0)
    message(FATAL_ERROR "a run failed: WebAssembly ${webStatus} (${webErrors}), desktop ${desktopStatus} (${desktopErrors})")
endif()
if(web STREQUAL "")
    message(FATAL_ERROR "the WebAssembly run printed no level")
endif()
if(NOT web STREQUAL desktop)
    message(FATAL_ERROR "WebAssembly played\n${web}\nthe desktop program played\n${desktop}")
endif()
message(STATUS "both played\n${web}")
