/// @file ofInput.h
/// ofInput: the keyboard and mouse as a sketch can ask about them at any
/// time, besides the keyPressed and mouse callbacks: named key codes, which
/// keys are held down and where the pointer is. The GLUT window keeps this
/// state up to date; the headless window has no keyboard or mouse, so there
/// no key is ever down and the pointer stays at (0, 0).
#pragma once

/// Key codes as keyPressed and keyReleased receive them. Printable keys
/// arrive as their character ('a', 'A', ' '); the keys below have names.
/// Keys without a character arrive as GLUT's special-key number plus 0x100.
enum ofKey : int {
    OF_KEY_BACKSPACE = 8,  ///< Backspace
    OF_KEY_TAB = 9,        ///< Tab
    OF_KEY_RETURN = 13,    ///< Return or Enter
    OF_KEY_ESC = 27,       ///< Escape: the GLUT window ends the program after passing it on
    OF_KEY_DEL = 127,      ///< Delete

    OF_KEY_F1 = 0x101,   ///< F1
    OF_KEY_F2 = 0x102,   ///< F2
    OF_KEY_F3 = 0x103,   ///< F3
    OF_KEY_F4 = 0x104,   ///< F4
    OF_KEY_F5 = 0x105,   ///< F5
    OF_KEY_F6 = 0x106,   ///< F6
    OF_KEY_F7 = 0x107,   ///< F7
    OF_KEY_F8 = 0x108,   ///< F8
    OF_KEY_F9 = 0x109,   ///< F9
    OF_KEY_F10 = 0x10A,  ///< F10
    OF_KEY_F11 = 0x10B,  ///< F11
    OF_KEY_F12 = 0x10C,  ///< F12

    OF_KEY_LEFT = 0x164,       ///< left arrow
    OF_KEY_UP = 0x165,         ///< up arrow
    OF_KEY_RIGHT = 0x166,      ///< right arrow
    OF_KEY_DOWN = 0x167,       ///< down arrow
    OF_KEY_PAGE_UP = 0x168,    ///< Page Up
    OF_KEY_PAGE_DOWN = 0x169,  ///< Page Down
    OF_KEY_HOME = 0x16A,       ///< Home
    OF_KEY_END = 0x16B,        ///< End
    OF_KEY_INSERT = 0x16C,     ///< Insert

    OF_KEY_LEFT_SHIFT = 0x170,     ///< left Shift
    OF_KEY_RIGHT_SHIFT = 0x171,    ///< right Shift
    OF_KEY_LEFT_CONTROL = 0x172,   ///< left Control
    OF_KEY_RIGHT_CONTROL = 0x173,  ///< right Control
    OF_KEY_LEFT_ALT = 0x174,       ///< left Alt
    OF_KEY_RIGHT_ALT = 0x175,      ///< right Alt

    // Either of a pair, for ofGetKeyPressed only: keyPressed receives the
    // left or right key's own code, never these.
    OF_KEY_SHIFT = 0x200,    ///< either Shift (ofGetKeyPressed only)
    OF_KEY_CONTROL = 0x201,  ///< either Control (ofGetKeyPressed only)
    OF_KEY_ALT = 0x202,      ///< either Alt (ofGetKeyPressed only)
};

/// True while key is held down: a code as keyPressed receives it (a
/// character such as 'a', or an OF_KEY_ name), OF_KEY_SHIFT, OF_KEY_CONTROL
/// or OF_KEY_ALT for either of a pair, or -1 (the default) for any key at all.
/// A key counts as down from its keyPressed until its keyReleased; keys
/// released while another window had the focus may stay down until pressed
/// again. Codes no key has are never down.
bool ofGetKeyPressed(int key = -1);

/// The pointer's x in window pixels, as the window last reported it; 0 until
/// the first mouse event after the first frame. May be negative or past the
/// window's width while a button is held.
int ofGetMouseX();
/// The pointer's y in window pixels (down from the top), as ofGetMouseX.
int ofGetMouseY();
