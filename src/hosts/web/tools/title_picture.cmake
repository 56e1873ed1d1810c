# Draws the title picture (title_picture, then title_svg.py for the text's
# outlines) and compares it with the checked-in page/title.svg, or, with
# UPDATE, writes it there.
execute_process(COMMAND ${TOOL} ${WORK}/title_raw.svg RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "title_picture failed (${rc})")
endif()
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${WORK}/title_raw.svg ${FONTS} ${WORK}/title.svg RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "title_svg.py failed (${rc})")
endif()
if(UPDATE)
  configure_file(${WORK}/title.svg ${CHECKED_IN} COPYONLY)
  return()
endif()
file(READ ${WORK}/title.svg drawn)
file(READ ${CHECKED_IN} kept)
if(NOT drawn STREQUAL kept)
  message(FATAL_ERROR "src/hosts/web/page/title.svg is not the title the game draws now: "
                      "cmake --build --preset native --target web_title_picture_update")
endif()
