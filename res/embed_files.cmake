# Writes a C++ source that holds the bytes of every file named in INPUTS
# ('|'-separated absolute paths) as static arrays, and the table that
# res/resources.cpp looks them up in. Run at build time:
#   cmake -DOUTPUT=<file.cpp> -DINPUTS=<a|b|...> -P embed_files.cmake
if(NOT OUTPUT)
  message(FATAL_ERROR "embed_files.cmake: OUTPUT is not set")
endif()

set(_inputs "")
if(INPUTS)
  string(REPLACE "|" ";" _inputs "${INPUTS}")
endif()

# 32 bytes per line keeps the generated source readable in an editor.
string(REPEAT "0x[0-9a-f][0-9a-f]," 32 _line_pattern)

set(_arrays "")
set(_entries "")
set(_index 0)
foreach(_path IN LISTS _inputs)
  get_filename_component(_name "${_path}" NAME)
  file(SIZE "${_path}" _size)
  if(_size EQUAL 0)
    # A C++ array cannot be empty; the entry's size says 0.
    set(_bytes "0x00,")
  else()
    file(READ "${_path}" _hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
    string(REGEX REPLACE "(${_line_pattern})" "\\1\n    " _bytes "${_bytes}")
  endif()
  # Pictures named by a number (157.bmp) are the numbered resources.
  set(_id -1)
  if(_name MATCHES "^([0-9][0-9]?[0-9]?[0-9]?[0-9]?[0-9]?[0-9]?[0-9]?[0-9]?)\\.bmp$")
    math(EXPR _id "${CMAKE_MATCH_1}")
  endif()
  string(REPLACE "\\" "\\\\" _name_literal "${_name}")
  string(REPLACE "\"" "\\\"" _name_literal "${_name_literal}")
  string(APPEND _arrays "alignas(4) const unsigned char kFile${_index}[] = {\n    ${_bytes}\n};\n")
  string(APPEND _entries "    {\"${_name_literal}\", ${_id}, kFile${_index}, ${_size}u},\n")
  math(EXPR _index "${_index} + 1")
endforeach()

file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from the files in res/; not to be edited.
#include \"res/embedded_table.h\"

namespace trufflo::embedded {
namespace {
${_arrays}}  // namespace

// Every embedded file, in name order, ended by an entry without a name.
const EmbeddedFile kFiles[] = {
${_entries}    {nullptr, -1, nullptr, 0u},
};

}  // namespace trufflo::embedded
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
