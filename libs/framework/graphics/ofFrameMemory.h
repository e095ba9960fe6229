// ofFrameMemory: keeps the memory a frame's drawing allocates and frees inside
// the process from one frame to the next. Private to the graphics module.
#pragma once

// Called once when the window is made. A GL driver that builds each frame's
// work in heap memory and frees it after the swap would otherwise hand that
// memory back to the system every frame and take it again, page by page, in
// the next one; keeping it saves those page faults for every driver that
// works that way. Where the C library has no such settings it does nothing.
void ofKeepFrameMemory();
