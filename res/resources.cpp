#include "res/resources.h"

#include <vector>

#include "res/embedded_table.h"

namespace trufflo {

namespace {

const std::vector<EmbeddedResource>& Table() {
  static const std::vector<EmbeddedResource> table = [] {
    std::vector<EmbeddedResource> t;
    for (const embedded::EmbeddedFile* f = embedded::kFiles; f->name != nullptr; ++f) {
      t.push_back(EmbeddedResource{f->name, f->id,
                                   std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(f->bytes), f->size)});
    }
    return t;
  }();
  return table;
}

}  // namespace

const std::span<const std::uint8_t>* FindNumberedResource(int id) {
  if (id < 0) return nullptr;
  for (const EmbeddedResource& r : Table()) {
    if (r.id == id) return &r.data;
  }
  return nullptr;
}

const std::span<const std::uint8_t>* FindNamedResource(std::string_view name) {
  for (const EmbeddedResource& r : Table()) {
    if (r.name == name) return &r.data;
  }
  return nullptr;
}

std::span<const EmbeddedResource> AllResources() { return Table(); }

}  // namespace trufflo
