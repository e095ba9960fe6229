/// @file ofHeapPolicy.h
/// ofHeapPolicy: how the process keeps freed memory, chosen once at start-up.
#pragma once

/// A process-wide heap policy, off unless a program asks for it before it
/// opens its window: freed memory stays in the process (up to 256 MiB at the
/// top of the heap, blocks up to 32 MiB taken from the heap rather than mapped
/// apart) instead of going back to the system at once. A GL driver that builds
/// each frame's work in heap memory and frees it after the swap then reuses the
/// same pages frame after frame rather than faulting fresh ones in; the price
/// is that the process's resident memory stays near its peak. It applies to
/// every allocation of the process, other threads' included. Returns false
/// where the C library has no such settings (it is then a no-op).
bool ofKeepFreedHeapMemory();
