// phone-remote: lets any phone's browser play the sketch. Serves one page
// over HTTPS on the local network; the page's fingers become TUIO cursors and
// its motion sensor the accelerometer, sent to the sketch over OSC.
// Exit status 0 after Ctrl-C, 1 when it cannot start, 2 on bad arguments.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "Ipv4Host.h"
#include "LanAddress.h"
#include "ControlsBoard.h"
#include "OptionValues.h"
#include "DescriptorBudget.h"
#include "OscQueryPoller.h"
#include "PageServer.h"
#include "PairingToken.h"
#include "PrivateFile.h"
#include "ofLimitedLines.h"
#include "ofWriteLine.h"
#include "RemoteBridge.h"
#include "SelfSignedCertificate.h"
#include "SketchContract.h"
#include "TerminalQr.h"
#include "UdpPacketSink.h"

namespace {

constexpr int kDefaultPagePort = 8443;
constexpr int kExitCannotStart = 1;
constexpr int kExitUsage = 2;
// Peer-driven lines: at most this many per interval.
constexpr auto kLogInterval = std::chrono::seconds(5);
constexpr int kLogBurst = 10;
constexpr std::size_t kLongestHostName = 255;

// The sketch's default address comes from the contract, so the text cannot
// drift from what is used.
const std::string kUsage =
    "Usage: phone-remote [--port PORT] [--to HOST:PORT] [--oscquery HOST:PORT] [--bind ADDRESS]\n"
    "                    [--keep-token]\n"
    "\n"
    "  --port PORT      HTTPS port of the page (default 8443; 0 picks a free one)\n"
    "  --to HOST:PORT   where the sketch listens for OSC (default " +
    std::string(kSketchHost) + ":" + std::to_string(kSketchOscPort) +
    ")\n"
    "  --oscquery HOST:PORT\n"
    "                   where the sketch serves its parameters over OSCQuery, for the\n"
    "                   page's controls (default the host of --to, port " +
    std::to_string(kSketchOscQueryPort) +
    "; off: none)\n"
    "  --bind ADDRESS   local IPv4 address to serve on (default 0.0.0.0, all)\n"
    "  --keep-token     reuse the pairing token of the last start that kept one\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Open the printed address on a phone on the same network, accept the\n"
    "self-signed certificate once, tap start. Ctrl-C ends it.\n";

struct UsageError {
    std::string what;  // empty: --help or --version was asked for
    bool version = false;
};

struct Options {
    int port = kDefaultPagePort;
    std::string sketchHost = kSketchHost;
    int sketchPort = kSketchOscPort;
    std::optional<std::string> oscQueryHost;  // none: the sketch's host
    int oscQueryPort = kSketchOscQueryPort;   // 0: --oscquery off
    std::string bind = kAnyAddress;
    bool keepToken = false;
};

// In the words every program of the sketch uses for a port it cannot take.
int parsePort(const std::string& option, const std::string& text, const char* protocol, int lowest) {
    int port = 0;
    const std::string problem = readPort(text, protocol, lowest, port);
    if (!problem.empty()) {
        throw UsageError{refusedValueLine(option, problem, text)};
    }
    return port;
}

std::pair<std::string, int> parseHostAndPort(const std::string& option, const std::string& text, const char* protocol) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw UsageError{option + " needs HOST:PORT"};
    }
    return {text.substr(0, colon), parsePort(option, text.substr(colon + 1), protocol, 1)};
}

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw UsageError{a + " needs a value"};
            }
            return argv[++i];
        };
        if (a == "-h" || a == "--help") {
            throw UsageError{""};
        } else if (a == "--version") {
            throw UsageError{"", true};
        } else if (a == "--port") {
            o.port = parsePort(a, value(), "TCP", 0);
        } else if (a == "--to") {
            std::tie(o.sketchHost, o.sketchPort) = parseHostAndPort(a, value(), "UDP");
        } else if (a == "--oscquery") {
            const std::string where = value();
            if (where == "off") {
                o.oscQueryPort = 0;
            } else {
                std::tie(o.oscQueryHost, o.oscQueryPort) = parseHostAndPort(a, where, "TCP");
            }
        } else if (a == "--bind") {
            o.bind = value();
        } else if (a == "--keep-token") {
            o.keepToken = true;
        } else {
            throw UsageError{"unknown argument \"" + a + "\""};
        }
    }
    return o;
}

// Ctrl-C and termination are taken synchronously on the main thread, so
// every other thread (the server's, the sender) runs with them blocked.
sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

int run(const Options& options) {
    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A phone that vanishes mid-write must not end the program.
    signal(SIGPIPE, SIG_IGN);

    const std::string folder = phoneRemoteConfigDir();
    // The certificate names what the address line will show, so a phone
    // that opens it accepts the certificate.
    const std::string phoneAddress = addressForPhones(options.bind);
    char hostName[kLongestHostName + 1] = {};
    if (gethostname(hostName, kLongestHostName) != 0) {
        hostName[0] = '\0';
    }
    const CertificateFiles tls = ensureSelfSignedCertificate(folder, certificateNamesFor(phoneAddress, hostName));
    if (tls.created) {
        ofWriteLine(STDERR_FILENO,
                    "phone-remote: made a self-signed certificate in " + folder + " (" + tls.why + ")\n");
    }
    const std::string token = options.keepToken ? keptPairingToken(folder + "/token") : makePairingToken();

    UdpPacketSink sink(resolveIpv4Host(options.sketchHost), options.sketchPort);
    ofLimitedLines log("phone-remote: %ld lines suppressed\n", kLogInterval, kLogBurst);
    const bool controlsOn = options.oscQueryPort != 0;
    const std::string oscQueryHost = options.oscQueryHost.value_or(options.sketchHost);
    const unsigned long oscQueryAddress = controlsOn ? resolveIpv4Host(oscQueryHost) : 0;
    const std::string oscQueryName = oscQueryHost + ":" + std::to_string(options.oscQueryPort);
    ControlsBoard controls;
    if (!controlsOn) {
        ControlsNamespace off;
        off.problem = "phone-remote reads none (--oscquery off)";
        controls.publish(std::move(off));
    }
    RemoteBridge bridge(sink, &controls);
    int status = 0;
    try {
        PageServerOptions serving{options.bind, options.port, token, tls.certificate, tls.privateKey};
        serving.controls = &controls;
        const std::string shrunk = fitToDescriptors(serving.limits, raiseDescriptorLimit());
        if (!shrunk.empty()) {
            ofWriteLine(STDERR_FILENO, "phone-remote: " + shrunk + "\n");
        }
        PageServer server(serving, bridge, log);
        // After the server, so it ends first: the board wakes the server's loop.
        std::optional<OscQueryPoller> poller;
        if (controlsOn) {
            poller.emplace(oscQueryAddress, options.oscQueryPort, oscQueryName, serving.limits, controls);
        }
        const std::string url = "https://" + phoneAddress + ":" + std::to_string(server.port()) + "/?t=" + token;
        // Ctrl-C is taken only by the sigwait below, so none of these may
        // wait: on a standard output that nobody reads they are lost instead.
        ofWriteLine(STDOUT_FILENO,
                    "sending to the sketch at " + options.sketchHost + ":" + std::to_string(options.sketchPort) + "\n");
        if (controlsOn) {
            ofWriteLine(STDOUT_FILENO, "reading its controls from OSCQuery at " + oscQueryName + "\n");
        }
        ofWriteLine(STDOUT_FILENO, terminalQr(url, isatty(STDOUT_FILENO) != 0));
        ofWriteLine(STDOUT_FILENO, "open " + url + " on your phone\n");
        if (isLoopbackAddress(phoneAddress)) {
            ofWriteLine(
                STDERR_FILENO,
                "phone-remote: " + phoneAddress + " is this machine's loopback address, and no phone can reach it: " +
                    (options.bind == kAnyAddress ? "this machine has no other network address; join the phone's "
                                                   "network (Wi-Fi or cable) and start phone-remote again\n"
                                                 : "serve on an address of the network the phone is on (--bind)\n"));
        }

        int received = 0;
        sigwait(&signals, &received);
        if (poller) {
            poller->stop();
        }
        server.stop();
    } catch (const std::runtime_error& e) {
        ofWriteLine(STDERR_FILENO, "phone-remote: cannot serve on " + options.bind + " port " +
                                       std::to_string(options.port) + ": " + e.what() + "\n");
        status = kExitCannotStart;
    }
    bridge.stop();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = parseOptions(argc, argv);
    } catch (const UsageError& e) {
        if (e.version) {
            std::puts("phone-remote " PARTICLES_VERSION);
            return 0;
        }
        if (e.what.empty()) {
            std::fputs(kUsage.c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "phone-remote: %s\n\n%s", e.what.c_str(), kUsage.c_str());
        return kExitUsage;
    }
    // run() blocks Ctrl-C for the sigwait, so from here on no line may wait.
    try {
        return run(options);
    } catch (const UnknownHost& e) {
        ofWriteLine(STDERR_FILENO, std::string("phone-remote: ") + e.what() + "\n");
        return kExitUsage;
    } catch (const std::exception& e) {
        ofWriteLine(STDERR_FILENO, std::string("phone-remote: ") + e.what() + "\n");
        return kExitCannotStart;
    }
}
