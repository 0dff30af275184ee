#include "PathFind.h"

namespace gg {

void SetPathMapSize(int32_t, int32_t) {}

}  // namespace gg
