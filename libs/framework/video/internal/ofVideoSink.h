// The two kinds of output of ofVideoEncoder behind one interface: an MP4
// file (ofMp4Sink, in the video library: ofVideoModule.h) and a PNG sequence
// (ofPngSequenceSink). Private to the video module. Every call returns an empty string or what went wrong.
#pragma once

#include <functional>
#include <memory>
#include <string>

class ofVideoSink {
public:
    virtual ~ofVideoSink() = default;
    virtual std::string open(const std::string& outPath, int width, int height, int fps) = 0;
    virtual std::string addFrame(const unsigned char* rgba, int frameNum) = 0;
    virtual std::string finish() = 0;
    virtual void abandon() = 0;
};

std::unique_ptr<ofVideoSink> ofMakePngSequenceSink();

// The temporary name beside path that a file is written under until it is
// complete: hidden, in the same folder (so the rename stays on one file
// system), and unique to this process on this machine (".NAME.HOST.PID.partial").
std::string ofTemporaryPathBeside(const std::string& path);

// The file a write to path lands in: path itself, or, when path is a
// symbolic link (or a chain of them), the file it points to, even one that
// does not exist yet. Renaming a finished file over the link would replace
// the link; renaming it over its target writes through it, as a user expects.
std::string ofFollowLinks(const std::string& path);

// Removes, in path's folder, temporary files that a render killed outright
// (kill -9, a crash) left behind: those written under the temporary name of
// a file isOurs accepts, by a process of this machine that no longer runs.
// Another machine's files (a shared folder of a render farm) are left alone.
void ofRemoveStalePartials(const std::string& path, const std::function<bool(const std::string& name)>& isOurs);

// The folder and the name of a path ("." for a bare name).
std::string ofFolderOf(const std::string& path);
std::string ofNameOf(const std::string& path);
