// Times the frames of a GLUT program after a warm-up: wall time, CPU time of
// the whole process (every thread, the GL driver's among them) and of the
// calling thread, then the peak resident memory, printed as "key value" lines
// for run.sh. The process ends after the last measured frame. With
// SKETCH_BENCH_DUMP set to a path, the last frame's back buffer is written
// there as raw RGB (run.sh compares the two programs' pictures with it).
#pragma once

#include <GL/gl.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

class FrameMeter {
public:
    FrameMeter(int warmupFrames, int measuredFrames) : warmup_(warmupFrames), measured_(measuredFrames) {}

    // Call once per frame, at the same point of every frame.
    void frameDone() {
        ++frames_;
        if (frames_ == warmup_) {
            wall0_ = Clock::now();
            cpu0_ = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            thread0_ = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        } else if (frames_ == warmup_ + measured_) {
            const double wall = std::chrono::duration<double>(Clock::now() - wall0_).count();
            const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0_;
            const double thread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0_;
            std::printf("frames %d\n", measured_);
            std::printf("wall_ms %.4f\n", 1000.0 * wall / measured_);
            std::printf("cpu_ms %.4f\n", 1000.0 * cpu / measured_);
            std::printf("thread_ms %.4f\n", 1000.0 * thread / measured_);
            std::printf("peak_kb %ld\n", peakResidentKb());
            dumpFrame();
            std::fflush(stdout);
            std::exit(0);
        }
    }

    // "[measured frames]" from the command line, for programs without a scene.
    static int parseFrames(int argc, char** argv, int defaultFrames) {
        const int frames = argc > 1 ? std::atoi(argv[1]) : defaultFrames;
        if (frames < 1) {
            std::fprintf(stderr, "usage: %s [measured frames]\n", argv[0]);
            std::exit(2);
        }
        return frames;
    }

    // "<trail points> [measured frames] [warm-up frames]" from the command line.
    static void parseArgs(int argc, char** argv, int* trail, int* frames, int* warmup) {
        *trail = argc > 1 ? std::atoi(argv[1]) : 1000;
        *frames = argc > 2 ? std::atoi(argv[2]) : 200;
        *warmup = argc > 3 ? std::atoi(argv[3]) : 30;
        if (*trail < 0 || *frames < 1 || *warmup < 1) {
            std::fprintf(stderr, "usage: %s <trail points> [frames] [warm-up frames]\n", argv[0]);
            std::exit(2);
        }
    }

private:
    using Clock = std::chrono::steady_clock;

    static double cpuSeconds(clockid_t clock) {
        timespec ts{};
        clock_gettime(clock, &ts);
        return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
    }

    // Called before the swap: the back buffer holds the finished frame.
    static void dumpFrame() {
        const char* path = std::getenv("SKETCH_BENCH_DUMP");
        if (path == nullptr || *path == '\0') {
            return;
        }
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const size_t bytes = static_cast<size_t>(viewport[2]) * static_cast<size_t>(viewport[3]) * 3;
        unsigned char* pixels = static_cast<unsigned char*>(std::malloc(bytes));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, pixels);
        if (FILE* f = std::fopen(path, "wb")) {
            std::fwrite(pixels, 1, bytes, f);
            std::fclose(f);
        }
        std::free(pixels);
    }

    // VmHWM: the most resident memory the process has had.
    static long peakResidentKb() {
        FILE* f = std::fopen("/proc/self/status", "r");
        if (f == nullptr) {
            return -1;
        }
        char line[256];
        long kb = -1;
        while (std::fgets(line, sizeof line, f) != nullptr) {
            if (std::strncmp(line, "VmHWM:", 6) == 0) {
                kb = std::strtol(line + 6, nullptr, 10);
                break;
            }
        }
        std::fclose(f);
        return kb;
    }

    int warmup_;
    int measured_;
    int frames_ = 0;
    Clock::time_point wall0_;
    double cpu0_ = 0.0;
    double thread0_ = 0.0;
};
