#pragma once
// The program's numbered icons (res/<id>.ico, built into the program) as Qt icons.
#include <QIcon>

namespace trufflo {

/// Icon `id` with every size its file holds; a null icon when the program
/// has no such icon or it cannot be decoded.
QIcon ResourceIcon(int id);

}  // namespace trufflo
