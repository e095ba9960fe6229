// ofImage: only the image library's shutdown hook. Nothing in this program
// loads an image, so the library is never started.
#pragma once

// Releases the image library if it was started; otherwise nothing.
void ofCloseFreeImage();
