# Applies TRUFFLO_SANITIZE to every target of the build.
if(TRUFFLO_SANITIZE)
  string(REPLACE ";" "," _trufflo_san "${TRUFFLO_SANITIZE}")
  add_compile_options(-fsanitize=${_trufflo_san} -fno-omit-frame-pointer -fno-sanitize-recover=all -g)
  add_link_options(-fsanitize=${_trufflo_san})
endif()

# Adds every direct subfolder of the current source folder that has a CMakeLists.txt.
# Used where each folder belongs to one area (tests/, bench/, fuzz/, tools/).
function(trufflo_add_child_folders)
  file(GLOB _children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child IN LISTS _children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endfunction()
