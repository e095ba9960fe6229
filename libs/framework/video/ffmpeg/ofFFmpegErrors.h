// FFmpeg's error codes as text, for the messages of the video module.
// Private to the video module.
#pragma once

#include <string>

extern "C" {
#include <libavutil/error.h>
}

inline std::string ofFFmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}
