#include "runtime/app/FreedMemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace rt {

void FreedMemory::giveBack() {
#ifdef __GLIBC__
    // Every arena, and the free pages inside a heap as well as those at its top.
    malloc_trim(0);
#endif
}

}  // namespace rt
