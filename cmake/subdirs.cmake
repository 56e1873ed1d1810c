# Adds every direct subfolder of `dir` that has a CMakeLists.txt, so that
# independent parts of the project never edit one shared list.
function(room_add_subfolders dir)
  file(GLOB entries LIST_DIRECTORIES true ${dir}/*)
  list(SORT entries)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()
