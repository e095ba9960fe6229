// GLX swap control kept apart from the window's code: the X headers it needs
// define names (None, Status, Bool) that clash with everyday code.
#pragma once

// Sets the swap interval of the current GLX drawable: 1 swaps on the
// screen's refresh, 0 at once. Tries GLX_EXT_swap_control, then
// GLX_MESA_swap_control, then GLX_SGI_swap_control (which cannot turn sync
// off). False when there is no current GLX drawable or the driver offers
// none of them.
bool ofRequestSwapInterval(int interval);
