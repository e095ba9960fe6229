// PNG files through libavcodec's PNG encoder: lossless, and the same bytes
// for the same picture, so saved frames can be compared file for file.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <cstring>  // Required for: memcpy()

#include "ofFFmpegErrors.h"
#include "ofFFmpegModule.h"
#include "ofVideoModule.h"

namespace {

class ofFFmpegPngCodec : public ofPngCodec {
public:
    ~ofFFmpegPngCodec() override { close(); }

    std::string open(int width, int height) override {
        close();
        // A size FFmpeg refuses it also reports on standard error by itself, in
        // its own words; the sentence returned here is the one line that says it.
        if (av_log_get_level() > AV_LOG_FATAL) {
            av_log_set_level(AV_LOG_FATAL);
        }
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
        if (codec == nullptr) {
            return "this FFmpeg has no PNG encoder";
        }
        context = avcodec_alloc_context3(codec);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (context == nullptr || frame == nullptr || packet == nullptr) {
            close();
            return "out of memory for the PNG encoder";
        }
        context->width = width;
        context->height = height;
        context->pix_fmt = AV_PIX_FMT_RGBA;
        context->time_base = AVRational{1, 1};
        const int opened = avcodec_open2(context, codec, nullptr);
        if (opened < 0) {
            close();
            return "the PNG encoder refused " + std::to_string(width) + "x" + std::to_string(height) +
                   " (too large a picture for it, or a size it cannot take): " + ofFFmpegErrorText(opened);
        }
        frame->format = AV_PIX_FMT_RGBA;
        frame->width = width;
        frame->height = height;
        const int allocated = av_frame_get_buffer(frame, 0);
        if (allocated < 0) {
            close();
            return "no frame buffer for the PNG encoder: " + ofFFmpegErrorText(allocated);
        }
        return "";
    }

    std::string encode(const unsigned char* rgba, std::vector<unsigned char>& png) override {
        if (context == nullptr) {
            return "the PNG encoder is not open";
        }
        const int writable = av_frame_make_writable(frame);
        if (writable < 0) {
            return "PNG frame buffer: " + ofFFmpegErrorText(writable);
        }
        const size_t rowBytes = static_cast<size_t>(context->width) * 4;
        for (int row = 0; row < context->height; ++row) {
            memcpy(frame->data[0] + static_cast<ptrdiff_t>(row) * frame->linesize[0], rgba + row * rowBytes, rowBytes);
        }
        int status = avcodec_send_frame(context, frame);
        if (status >= 0) {
            status = avcodec_receive_packet(context, packet);
        }
        if (status < 0) {
            return "PNG encoding failed: " + ofFFmpegErrorText(status);
        }
        png.assign(packet->data, packet->data + packet->size);
        av_packet_unref(packet);
        return "";
    }

private:
    void close() {
        avcodec_free_context(&context);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
};

}  // namespace

std::unique_ptr<ofPngCodec> ofMakeFFmpegPngCodec() { return std::make_unique<ofFFmpegPngCodec>(); }
