/// @file ofImage.h
/// ofImage: only the image library's shutdown hook, which the runner calls at
/// exit. The framework loads no images, so the library is never started.
#pragma once

/// Releases the image library if it was started; otherwise nothing.
void ofCloseFreeImage();
