/// @file ofTransform.h
/// Moving, turning and scaling what is drawn next. Each call changes the GL's
/// model-view matrix, so it applies to everything drawn after it in the
/// frame (shapes, circles, text positions); ofSetupScreen resets it at the
/// start of every frame. ofPushMatrix saves it and ofPopMatrix puts it back,
/// so a part of a drawing can be moved without moving the rest.
#pragma once

/// Saves the current transform, to be put back by ofPopMatrix. The GL keeps
/// at most its model-view stack depth (32 or more); a push beyond is refused
/// with a warning line and its pop then does nothing. Pushes left unpopped at
/// the end of a frame are popped when the next frame begins, with a warning.
void ofPushMatrix();
/// Puts back the transform of the matching ofPushMatrix. A pop without one
/// writes a warning line (at most a few a second) and changes nothing.
void ofPopMatrix();

/// Moves what is drawn next by (x, y, z) pixels (x right, y down).
void ofTranslate(float x, float y, float z = 0.0f);
/// Turns what is drawn next by degrees about the origin; positive turns
/// clockwise on the screen (y grows downward). Turn about a point by
/// translating to it first.
void ofRotate(float degrees);
/// Turns what is drawn next by degrees about the axis (ax, ay, az), right
/// handed in drawing space (x right, y down, z toward the viewer's back).
/// An axis of (0, 0, 0) turns nothing.
void ofRotate(float degrees, float ax, float ay, float az);
/// Scales what is drawn next by sx across, sy down and sz in depth (1 keeps
/// the size; a negative factor mirrors).
void ofScale(float sx, float sy, float sz = 1.0f);
