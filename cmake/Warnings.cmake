# trufflo_warnings: every target of ours links this to get the project's warning set.
add_library(trufflo_warnings INTERFACE)
target_compile_options(trufflo_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(TRUFFLO_WERROR)
  target_compile_options(trufflo_warnings INTERFACE -Werror)
endif()
