// What the window tells the input module: keys going down and up, and where
// the pointer is. The GLUT window's input callbacks call these before they
// pass the event on, so a handler already sees its own key as down.
#pragma once

// A key went down; codes outside the tracked range are ignored.
void ofNoteKeyPressed(int key);
// A key came up; codes outside the tracked range are ignored.
void ofNoteKeyReleased(int key);
// The pointer is at (x, y) window pixels.
void ofNoteMousePosition(int x, int y);
// No key down and the pointer at (0, 0), as at start.
void ofResetInputState();
