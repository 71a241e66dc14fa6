#pragma once
// Keeping a long-running program's memory flat. The window's surfaces are a few megabytes each
// and are made anew on every resize, and the workers of the field computations grow their
// segment buffers in heaps of their own threads: with the allocator's defaults, such blocks
// move into its heaps once it has raised its threshold for mapping large blocks, and the freed
// space stays with the process, split between other allocations.

namespace poltrax {

// Large blocks always get a mapping of their own, given back to the system when freed; called
// once at the start of a program that runs long.
void KeepLargeBlocksMapped();

// Gives the free space of every heap of the process back to the system. For the moments the
// program has just finished something large (a long command, a dialog) and waits for input.
void ReturnFreeMemory();

}  // namespace poltrax
