// H.264 video in an MP4 file through libavformat and libavcodec: RGBA frames
// converted to yuv420p by libswscale, one frame every 1/fps seconds. The
// file is written under a temporary name and renamed over the out path (or
// the file it links to) by finish().
#include <sys/stat.h>  // Required for: stat(), S_ISDIR

#include <cerrno>   // Required for: errno
#include <cstdio>   // Required for: rename(), remove()
#include <cstring>  // Required for: strerror()

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "ofFFmpegErrors.h"
#include "ofFFmpegModule.h"
#include "ofVideoSink.h"

namespace {

// libx264 first: the H.264 encoder Debian's FFmpeg carries. Its constant
// rate factor 18 keeps the sketch's thin lines and text sharp, and the
// "superfast" preset keeps the encoder from dominating the render time: it
// takes about a third less CPU than "veryfast" for the same PSNR on the
// sketch's shows (bench/render/README.md).
constexpr const char* kPreferredEncoder = "libx264";
constexpr const char* kPreset = "superfast";
constexpr const char* kConstantRateFactor = "18";

class ofMp4Sink : public ofVideoSink {
public:
    ~ofMp4Sink() override { abandon(); }

    std::string open(const std::string& path, int width, int height, int fps) override {
        givenPath = path;
        outPath = ofFollowLinks(path);
        struct stat existing {};
        if (stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
            return "cannot write " + path + ": it is a folder";
        }
        const std::string outName = ofNameOf(outPath);
        ofRemoveStalePartials(outPath, [&outName](const std::string& name) { return name == outName; });
        if (width % 2 != 0 || height % 2 != 0) {
            return "H.264 in yuv420p needs an even width and height, and " + std::to_string(width) + "x" +
                   std::to_string(height) + " is not: choose a size or scale that makes both even";
        }
        const AVOutputFormat* container = av_guess_format(nullptr, path.c_str(), nullptr);
        if (container == nullptr) {
            return "cannot tell the video format from the name " + path +
                   ": end it in .mp4, or give a PNG pattern such as frames/%06d.png";
        }
        // A picture format (single.png) names one file, and a render makes
        // one picture per frame: it needs a frame-number field.
        if ((container->flags & AVFMT_NOFILE) != 0) {
            return path + " names one picture, and a render writes one per frame: give a pattern with a " +
                   "frame-number field such as frames/%06d.png, or a video such as show.mp4";
        }
        // FFmpeg's libraries speak to standard error for themselves, libx264
        // with pages of statistics at the end of every file; the framework's
        // own log drops anything below a warning, and so do they from here.
        av_log_set_level(AV_LOG_WARNING);
        const AVCodec* codec = avcodec_find_encoder_by_name(kPreferredEncoder);
        if (codec == nullptr) {
            codec = avcodec_find_encoder(AV_CODEC_ID_H264);
        }
        if (codec == nullptr) {
            return "this FFmpeg has no H.264 encoder (libx264)";
        }

        tempPath = ofTemporaryPathBeside(outPath);
        if (avformat_alloc_output_context2(&format, container, nullptr, tempPath.c_str()) < 0 || format == nullptr) {
            return "cannot make an output for " + path;
        }
        stream = avformat_new_stream(format, nullptr);
        encoder = avcodec_alloc_context3(codec);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (stream == nullptr || encoder == nullptr || frame == nullptr || packet == nullptr) {
            return "out of memory for the video encoder";
        }
        encoder->width = width;
        encoder->height = height;
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        encoder->time_base = AVRational{1, fps};
        encoder->framerate = AVRational{fps, 1};
        stream->time_base = encoder->time_base;
        if ((format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        av_opt_set(encoder->priv_data, "preset", kPreset, 0);
        av_opt_set(encoder->priv_data, "crf", kConstantRateFactor, 0);
        int status = avcodec_open2(encoder, codec, nullptr);
        if (status < 0) {
            return std::string("the ") + codec->name + " encoder refused " + std::to_string(width) + "x" +
                   std::to_string(height) + " at " + std::to_string(fps) + " fps: " + ofFFmpegErrorText(status);
        }
        status = avcodec_parameters_from_context(stream->codecpar, encoder);
        if (status < 0) {
            return "cannot pass the encoder's parameters to the file: " + ofFFmpegErrorText(status);
        }

        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = width;
        frame->height = height;
        status = av_frame_get_buffer(frame, 0);
        if (status < 0) {
            return "no frame buffer for the video encoder: " + ofFFmpegErrorText(status);
        }
        converter = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                   nullptr, nullptr, nullptr);
        if (converter == nullptr) {
            return "cannot convert RGBA to yuv420p at " + std::to_string(width) + "x" + std::to_string(height);
        }

        status = avio_open(&format->pb, tempPath.c_str(), AVIO_FLAG_WRITE);
        if (status < 0) {
            return "cannot write " + path + " (through " + tempPath + "): " + ofFFmpegErrorText(status);
        }
        tempCreated = true;
        status = avformat_write_header(format, nullptr);
        if (status < 0) {
            return "cannot start " + path + ": " + ofFFmpegErrorText(status);
        }
        rowBytes = width * 4;
        return "";
    }

    std::string addFrame(const unsigned char* rgba, int frameNum) override {
        int status = av_frame_make_writable(frame);
        if (status < 0) {
            return "video frame buffer: " + ofFFmpegErrorText(status);
        }
        const uint8_t* const source[] = {rgba, nullptr, nullptr, nullptr};
        const int sourceStrides[] = {rowBytes, 0, 0, 0};
        sws_scale(converter, source, sourceStrides, 0, frame->height, frame->data, frame->linesize);
        frame->pts = frameNum;
        return encode(frame);
    }

    std::string finish() override {
        std::string failed = encode(nullptr);
        if (failed.empty()) {
            const int status = av_write_trailer(format);
            if (status < 0) {
                failed = "cannot end " + outPath + ": " + ofFFmpegErrorText(status);
            }
        }
        const int closed = avio_closep(&format->pb);
        if (failed.empty() && closed < 0) {
            failed = "cannot close " + outPath + ": " + ofFFmpegErrorText(closed);
        }
        if (failed.empty() && rename(tempPath.c_str(), outPath.c_str()) != 0) {
            failed = "cannot put the video in place of " + givenPath + ": " + strerror(errno);
        }
        if (failed.empty()) {
            tempCreated = false;
        }
        return failed;
    }

    void abandon() override {
        if (format != nullptr && format->pb != nullptr) {
            avio_closep(&format->pb);
        }
        if (tempCreated) {
            remove(tempPath.c_str());
            tempCreated = false;
        }
        sws_freeContext(converter);
        converter = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&encoder);
        avformat_free_context(format);
        format = nullptr;
        stream = nullptr;
    }

private:
    // Sends a frame (null: the end) and writes every packet that is ready.
    std::string encode(AVFrame* input) {
        int status = avcodec_send_frame(encoder, input);
        if (status < 0) {
            return "video encoding failed: " + ofFFmpegErrorText(status);
        }
        for (;;) {
            status = avcodec_receive_packet(encoder, packet);
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                return "";
            }
            if (status < 0) {
                return "video encoding failed: " + ofFFmpegErrorText(status);
            }
            if (packet->duration == 0) {
                packet->duration = 1;  // one frame, in the encoder's 1/fps
            }
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            status = av_interleaved_write_frame(format, packet);
            if (status < 0) {
                return "cannot write " + outPath + ": " + ofFFmpegErrorText(status);
            }
        }
    }

    std::string givenPath;
    std::string outPath;  // givenPath with its links followed: the file replaced at the end
    std::string tempPath;
    bool tempCreated = false;
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;  // owned by format
    AVCodecContext* encoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* converter = nullptr;
    int rowBytes = 0;
};

}  // namespace

std::unique_ptr<ofVideoSink> ofMakeMp4Sink() { return std::make_unique<ofMp4Sink>(); }
