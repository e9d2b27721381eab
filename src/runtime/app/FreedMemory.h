#pragma once

namespace rt {

// What the program freed, handed back to the system. The allocator keeps the pages of freed blocks
// inside its heaps for reuse, so after the peak of a scene the process stays as large as at that
// peak, however little it then holds. The game calls this where a large working set has just been
// let go (a scene left, the game started again); it takes a few milliseconds and changes nothing
// the program holds.
class FreedMemory {
public:
    static void giveBack();
};

}  // namespace rt
