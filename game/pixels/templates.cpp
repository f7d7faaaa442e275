#include "game/pixels/templates.h"

#include <utility>

#include "game/pixels/bmp.h"
#include "res/resources.h"

namespace trufflo {

namespace {

TemplateSource& CurrentSource() {
  static TemplateSource source;
  return source;
}

}  // namespace

BitmapPtr LoadBuiltInTemplate(int id) {
  const std::span<const std::uint8_t>* data = FindNumberedResource(id);
  if (data == nullptr) return nullptr;
  return ReadBmp(*data);
}

BitmapPtr LoadTemplate(int id) {
  const TemplateSource& source = CurrentSource();
  return source ? source(id) : LoadBuiltInTemplate(id);
}

TemplateSource SetTemplateSource(TemplateSource source) {
  TemplateSource previous = std::move(CurrentSource());
  CurrentSource() = std::move(source);
  return previous;
}

}  // namespace trufflo
