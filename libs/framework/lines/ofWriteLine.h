/// @file ofWriteLine.h
/// Lines that no thread ever waits for, on standard output and standard error
/// alike. Peers decide when these lines happen (a cursor echo, a malformed
/// datagram, a bad frame from a phone), and the output may be a pipe or
/// terminal that nobody reads: a blocking write there would stop the thread
/// that wrote, and whatever waits for that thread (the frame loop, Escape,
/// shutdown), for good. So a line that cannot go out at once is dropped and
/// counted, and no sender decides how much is written.
#pragma once

#include <cstddef>  // Required for: std::size_t
#include <string>

/// Writes text to fd unless that would have to wait: a pipe or terminal that is
/// full, or another thread writing through here at this moment. True when the
/// whole text went out. Regular files are written plainly. The flags of fd are
/// left alone, and no stdio is used, so no stdio lock is ever held. Each of
/// standard input, output and error has its own lock, so a thread writing to
/// one never costs a line on another. The caller counts a failure; lines that
/// ofWriteLine lost are said first.
bool ofWriteWithoutWaiting(int fd, const char* text, std::size_t length);

/// Writes one or more whole lines to fd the same way, in one write, so that
/// an output that is read gets exactly these bytes, flushed. A line that
/// cannot go out now is lost and counted; the next one that goes out on the
/// same stream is preceded by "(N lines lost: output was not being read)".
void ofWriteLine(int fd, const char* text, std::size_t length);
/// Writes text as ofWriteLine(fd, text.data(), text.size()) does.
void ofWriteLine(int fd, const std::string& text);
