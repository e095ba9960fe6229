// Key and pointer state for the free input functions. Only the window's
// input callbacks write it, on the thread that runs the frame loop, which is
// the thread a sketch asks from.
#include "ofInput.h"

#include <bitset>  // Required for: std::bitset

#include "ofInputState.h"

namespace {

// Every code a key can arrive with: characters 0-255 and special keys
// 0x100-0x1FF (GLUT's special-key numbers are below 0x100).
constexpr int kTrackedKeys = 0x200;

std::bitset<kTrackedKeys> keysDown;
int mouseX = 0;
int mouseY = 0;

bool tracked(int key) { return key >= 0 && key < kTrackedKeys; }

}  // namespace

void ofNoteKeyPressed(int key) {
    if (tracked(key)) {
        keysDown.set(static_cast<size_t>(key));
    }
}

void ofNoteKeyReleased(int key) {
    if (tracked(key)) {
        keysDown.reset(static_cast<size_t>(key));
    }
}

void ofNoteMousePosition(int x, int y) {
    mouseX = x;
    mouseY = y;
}

void ofResetInputState() {
    keysDown.reset();
    mouseX = 0;
    mouseY = 0;
}

bool ofGetKeyPressed(int key) {
    switch (key) {
        case -1: return keysDown.any();
        case OF_KEY_SHIFT: return keysDown[OF_KEY_LEFT_SHIFT] || keysDown[OF_KEY_RIGHT_SHIFT];
        case OF_KEY_CONTROL: return keysDown[OF_KEY_LEFT_CONTROL] || keysDown[OF_KEY_RIGHT_CONTROL];
        case OF_KEY_ALT: return keysDown[OF_KEY_LEFT_ALT] || keysDown[OF_KEY_RIGHT_ALT];
        default: return tracked(key) && keysDown[static_cast<size_t>(key)];
    }
}

int ofGetMouseX() { return mouseX; }

int ofGetMouseY() { return mouseY; }
