// osc-play: a small OSC sender for trying the sketch without a tracker or a
// phone. Usage text below; exit status 0 on success, 1 when sending fails,
// 2 on bad arguments.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <ip/UdpSocket.h>
#include <osc/OscOutboundPacketStream.h>

#include "CursorPath.h"
#include "Ipv4Host.h"
#include "OptionValues.h"
#include "SketchContract.h"
#include "SketchMessages.h"
#include "TuioCursorSender.h"

namespace {

constexpr double kDefaultGestureSeconds = 2.0;
constexpr std::size_t kMessageBufferSize = 256;

constexpr int kExitSendFailed = 1;
constexpr int kExitUsage = 2;

// The defaults and addresses it names come from the contract, so the text
// cannot drift from what is sent.
const std::string kUsage =
    "Usage: osc-play [--host HOST] [--port PORT] COMMAND ARGS...\n"
    "\n"
    "commands (positions normalised 0..1, y downward; SECONDS default 2):\n"
    "  line X0 Y0 X1 Y1 [SECONDS]   drag a TUIO cursor from (X0,Y0) to (X1,Y1)\n"
    "  circle CX CY R [SECONDS]     drag a TUIO cursor once round a circle\n"
    "  tilt X Y Z                   send one accelerometer reading\n"
    "  clear                        clear the scene, as a mouse press does\n"
    "\n"
    "Cursors go to \"" +
    std::string(kTuioCursorAddress) + "\" as TUIO 1.1 frames at " + std::to_string(kTuioFramesPerSecond) +
    " per second; tilts go\nto \"" + kAccelerometerAddress + "\" as three floats; clear goes to\n\"" + kClearAddress +
    "\" without arguments. Default " + kSketchHost + " port " + std::to_string(kSketchOscPort) +
    ".\n"
    "\n"
    "options:\n"
    "  --host HOST    IPv4 address or name of the sketch (default " +
    kSketchHost +
    ")\n"
    "  --port PORT    its UDP port (default " +
    std::to_string(kSketchOscPort) +
    ")\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n";

// A command line of the wrong shape (no command, an unknown one, the wrong
// number of arguments): the usage follows the line that says so.
struct UsageError {
    std::string what;
};

// A value that is not one (a word for a number, a port out of range, a host
// that does not resolve): one line, since the usage would hide it.
struct ValueError {
    std::string what;
};

double parseNumber(const char* text, const char* name) {
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
        throw ValueError{std::string(name) + " is not a number: \"" + text + "\""};
    }
    return value;
}

// In the words every program of the sketch uses for a port it cannot take.
int parsePort(const std::string& text) {
    int port = 0;
    const std::string problem = readPort(text, "UDP", 1, port);
    if (!problem.empty()) {
        throw ValueError{refusedValueLine("--port", problem, text)};
    }
    return port;
}

double optionalSeconds(const std::vector<const char*>& args, std::size_t index) {
    if (args.size() <= index) {
        return kDefaultGestureSeconds;
    }
    double seconds = parseNumber(args[index], "SECONDS");
    if (seconds <= 0.0) {
        throw ValueError{"SECONDS must be positive"};
    }
    return seconds;
}

// The counts include the command name, so line with its four coordinates is 5. args must not be
// empty, as args[0] goes into the message.
void expectCount(const std::vector<const char*>& args, std::size_t least, std::size_t most) {
    if (args.size() < least || args.size() > most) {
        throw UsageError{std::string("wrong number of arguments for ") + args[0]};
    }
}

// Indexes without a check, so expectCount has to come first.
float arg(const std::vector<const char*>& args, std::size_t index, const char* name) {
    return static_cast<float>(parseNumber(args[index], name));
}

void sendTilt(UdpTransmitSocket& socket, float x, float y, float z) {
    char buffer[kMessageBufferSize];
    osc::OutboundPacketStream p(buffer, sizeof buffer);
    writeAccelerometer(p, x, y, z);
    // The packet lies in the local buffer, so it must be sent before this returns.
    socket.Send(p.Data(), p.Size());
}

void sendClear(UdpTransmitSocket& socket) {
    char buffer[kMessageBufferSize];
    osc::OutboundPacketStream p(buffer, sizeof buffer);
    writeClear(p);
    socket.Send(p.Data(), p.Size());
}

int run(int argc, char** argv) {
    std::string host = kSketchHost;
    int port = kSketchOscPort;
    std::vector<const char*> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage.c_str(), stdout);
            return 0;
        }
        if (a == "--version" && args.empty()) {
            std::puts("osc-play " PARTICLES_VERSION);
            return 0;
        }
        if ((a == "--host" || a == "--port") && args.empty()) {
            if (i + 1 >= argc) {
                throw UsageError{a + " needs a value"};
            }
            if (a == "--host") {
                host = argv[++i];
            } else {
                port = parsePort(argv[++i]);
            }
            continue;
        }
        args.push_back(argv[i]);
    }
    if (args.empty()) {
        throw UsageError{"no command"};
    }

    const std::string command = args[0];
    if (command != "line" && command != "circle" && command != "tilt" && command != "clear") {
        throw UsageError{"unknown command \"" + command + "\""};
    }
    // Check every argument before sending anything.
    std::unique_ptr<CursorPath> path;
    double seconds = 0.0;
    float tilt[3] = {0, 0, 0};
    if (command == "line") {
        expectCount(args, 5, 6);
        path =
            std::make_unique<LinePath>(arg(args, 1, "X0"), arg(args, 2, "Y0"), arg(args, 3, "X1"), arg(args, 4, "Y1"));
        seconds = optionalSeconds(args, 5);
    } else if (command == "circle") {
        expectCount(args, 4, 5);
        path = std::make_unique<CirclePath>(arg(args, 1, "CX"), arg(args, 2, "CY"), arg(args, 3, "R"));
        seconds = optionalSeconds(args, 4);
    } else if (command == "tilt") {
        expectCount(args, 4, 4);
        for (int k = 0; k < 3; ++k) {
            tilt[k] = arg(args, static_cast<std::size_t>(k + 1), "tilt value");
        }
    } else {
        expectCount(args, 1, 1);
    }

    unsigned long address = 0;
    try {
        address = resolveIpv4Host(host);
    } catch (const UnknownHost& e) {
        throw ValueError{e.what()};
    }
    UdpTransmitSocket socket(IpEndpointName(address, port));
    if (path) {
        TuioCursorSender(socket).play(*path, seconds);
    } else if (command == "tilt") {
        sendTilt(socket, tilt[0], tilt[1], tilt[2]);
    } else {
        sendClear(socket);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "osc-play: %s\n\n%s", e.what.c_str(), kUsage.c_str());
        return kExitUsage;
    } catch (const ValueError& e) {
        std::fprintf(stderr, "osc-play: %s\n", e.what.c_str());
        return kExitUsage;
    } catch (const std::exception& e) {
        std::string what = e.what();  // oscpack's texts end in a newline already
        if (what.empty() || what.back() != '\n') {
            what += '\n';
        }
        std::fprintf(stderr, "osc-play: %s", what.c_str());
        return kExitSendFailed;
    }
}
