/// @file ofVideoEncoder.h
/// ofVideoEncoder: frames (RGBA, rows top-down, all of one size) to a video
/// file, H.264 in MP4 through FFmpeg's libavformat and libavcodec (libx264,
/// yuv420p, a constant frame rate), or to a PNG sequence when the out path is
/// a printf-like pattern such as "frames/%06d.png". The encoding is done by
/// the video library (libparticles-video.so), opened by the first open() of
/// the process; one that cannot be loaded makes open() say so.
///
/// Nothing of an existing out file is touched until finish(): frames go to a
/// temporary file beside it, renamed over it at the end. A render given up
/// (abandon(), an error, or the encoder destroyed unfinished) leaves the
/// old file as it was. Every call returns an empty string on success and a
/// sentence saying what is wrong otherwise; nothing throws or exits.
#pragma once

#include <memory>
#include <string>

class ofVideoSink;

/// Writes rendered frames to a video file or a PNG sequence.
class ofVideoEncoder {
public:
    ofVideoEncoder();
    ~ofVideoEncoder();  // abandons an unfinished file
    ofVideoEncoder(const ofVideoEncoder&) = delete;
    ofVideoEncoder& operator=(const ofVideoEncoder&) = delete;

    /// Opens the encoder for width x height frames at fps frames per second,
    /// and the temporary file (or checks the PNG folder) right away, so an out
    /// path that cannot be written, a missing encoder or a size it refuses
    /// (H.264 in yuv420p needs an even width and height) are known before the
    /// first frame is drawn.
    ///
    /// firstFileNumber: the number of the first frame's file in a PNG
    /// sequence (0 by default), so that the parts of a render split over
    /// machines name their files as one render would. A video's timestamps
    /// always start at 0, as each part of a joined video does.
    std::string open(const std::string& outPath, int width, int height, int fps, int firstFileNumber = 0);

    /// Encodes one frame of width x height x 4 bytes. After an error the
    /// encoder is spent: abandon it.
    std::string addFrame(const unsigned char* rgba);

    /// Ends the file so that all frames so far play (also for a render cut
    /// short with Ctrl-C), and puts it in place of the out path.
    std::string finish();

    /// Drops what was written; the out path keeps whatever it had.
    void abandon();

    /// Frames encoded so far.
    int framesWritten() const { return frames; }

    /// True for an out path that names a PNG sequence (it holds a '%').
    static bool isImageSequence(const std::string& outPath);

private:
    std::unique_ptr<ofVideoSink> sink;
    int frames = 0;
    int firstNumber = 0;  // added to a PNG file's number
};
