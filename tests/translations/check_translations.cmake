# Runs lupdate over the sources into a copy of each translation file and fails on any entry left
# unfinished (a text without its translation) or vanished/obsolete (a translation of a text the
# sources no longer have): every text of the program is translated, nothing stale is kept.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures "")
foreach(language IN LISTS LANGUAGES)
  set(copy ${WORK_DIR}/veltrano_${language}.ts)
  file(COPY_FILE ${SOURCE_DIR}/translations/veltrano_${language}.ts ${copy})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLUPDATE=${LUPDATE} -DSOURCE_DIR=${SOURCE_DIR} -DTS=${copy}
            -P ${SOURCE_DIR}/translations/update.cmake
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate over the sources failed:\n${out}${err}")
  endif()
  file(READ ${copy} ts)
  # Texts may hold ";" and brackets, which CMake's lists would take for their own.
  string(REPLACE ";" "," ts "${ts}")
  string(REPLACE "[" "(" ts "${ts}")
  string(REPLACE "]" ")" ts "${ts}")
  # One <message> at a time: the source text and the kind of its translation.
  string(REGEX MATCHALL "<message[^>]*>.*</message>" all "${ts}")
  string(REPLACE "</message>" "</message>;" messages "${all}")
  foreach(message IN LISTS messages)
    if(message MATCHES "<translation type=\"(unfinished|vanished|obsolete)\"")
      set(kind ${CMAKE_MATCH_1})
      string(REGEX MATCH "<source>[^<]*</source>" source "${message}")
      string(APPEND failures "  ${language}: ${kind}: ${source}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "translation entries to finish or remove "
    "(cmake --build <build> --target veltrano_lupdate, then translate in Qt Linguist):\n${failures}")
endif()
message(STATUS "every entry translated, none left over")
