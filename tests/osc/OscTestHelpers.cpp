// Loopback helpers shared by the receiver tests.
#include "OscTestHelpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "ofxOscReceiver.h"

// Each poll drains what is queued into the same list, so messages spread over several datagrams
// add up; a missed deadline yields a shorter list, so callers must check its size.
std::vector<ofxOscMessage> takeMessages(ofxOscReceiver& receiver, std::size_t count) {
    std::vector<ofxOscMessage> taken;
    pollUntil([&] {
        ofxOscMessage m;
        while (taken.size() < count && receiver.getNextMessage(&m)) {
            taken.push_back(m);
            m.clear();
        }
        return taken.size() >= count;
    });
    return taken;
}

int threadCount() {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') {
                ++n;
            }
        }
        closedir(dir);
    }
    return n;
}
