# Brings a translation file up to date with the sources: `cmake -DLUPDATE=... -DSOURCE_DIR=...
# -DTS=veltrano_en.ts -P update.cmake` (the target veltrano_lupdate runs it on the repository's
# files). The Russian texts of src/ are the source texts; no line numbers, so edits elsewhere in a
# file leave the translation file as it was.
foreach(var LUPDATE SOURCE_DIR TS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "update.cmake needs -D${var}=...")
  endif()
endforeach()
get_filename_component(name ${TS} NAME_WE)
string(REGEX REPLACE "^veltrano_" "" language ${name})
execute_process(
  COMMAND ${LUPDATE} -locations none -extensions cpp,h -source-language ru
          -target-language ${language} ${SOURCE_DIR}/src -ts ${TS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${rc}):\n${out}${err}")
endif()
message(STATUS "${out}${err}")
