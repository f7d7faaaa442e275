#pragma once
// The table that the generated source fills with the embedded files; read
// only through res/resources.h.
#include <cstddef>

namespace trufflo::embedded {

struct EmbeddedFile {
  const char* name;            // file name in res/, such as "157.bmp"; null ends the table
  int id;                      // the number of a numbered picture, else -1
  const unsigned char* bytes;  // the file's contents
  std::size_t size;            // the file's length in bytes
};

extern const EmbeddedFile kFiles[];

}  // namespace trufflo::embedded
