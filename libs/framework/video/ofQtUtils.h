/// @file ofQtUtils.h
/// ofQtUtils: only the movie library's shutdown hook, which the runner calls
/// at exit. The framework plays no movies, so the library is never started.
#pragma once

/// Shuts the movie library down if it was started; otherwise nothing.
void closeQuicktime();
