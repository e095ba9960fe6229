// ofQtUtils: only the movie library's shutdown hook. Nothing in this program
// loads a movie, so the library is never started.
#pragma once

// Shuts the movie library down if it was started; otherwise nothing.
void closeQuicktime();
