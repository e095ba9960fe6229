/// @file ofDescriptorIo.h
/// read(2) and write(2) with the retry after a signal that every caller
/// would otherwise write again: a signal that arrives while a file is being
/// written or read (a resize, a timer, SIGCHLD) must not look like a failure.
/// These answer as the system calls do, with errno, so that each caller says
/// in its own words what could not be written or read.
#pragma once

#include <sys/types.h>  // Required for: ssize_t

#include <cstddef>  // Required for: std::size_t

/// Writes all size bytes of data to fd, writing again after a partial write
/// or a signal. True when every byte went out; false with errno set
/// otherwise (EIO when the system wrote nothing and gave no error). It waits
/// as long as fd makes it wait: for files, not for pipes a peer may leave
/// full (ofWriteLine is for those).
bool ofWriteAll(int fd, const void* data, std::size_t size);

/// One read(2) of at most size bytes, read again when a signal interrupted
/// it before any byte came: the bytes read, 0 at the end, or -1 with errno.
ssize_t ofReadSome(int fd, void* buffer, std::size_t size);
