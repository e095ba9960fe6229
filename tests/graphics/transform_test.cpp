// Transforms on a real GL context: composition against the model-view matrix
// the GL reports, a rotated square's corners and exact pixels under
// translation, a quarter turn and scaling, the waiting shapes drawn before
// the matrix changes, and the push/pop balance with its warning lines.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GlDrawingTest.h"
#include "GlTestContext.h"
#include "StderrPipe.h"
#include "ofGraphics.h"

namespace {

using gltest::Rgb;
using Matrix = std::array<double, 16>;  // column-major, as the GL keeps it

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr double kPi = 3.14159265358979323846;

using TransformTest = gltest::GlDrawingTest;

Matrix modelView() {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    Matrix out;
    for (int i = 0; i < 16; ++i) {
        out[i] = m[i];
    }
    return out;
}

GLint stackDepth() {
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix out{};
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a[k * 4 + row] * b[col * 4 + k];
            }
            out[col * 4 + row] = sum;
        }
    }
    return out;
}

Matrix translation(double x, double y, double z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

Matrix scaling(double x, double y, double z) { return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}; }

// Rotation by degrees about a unit axis (Rodrigues), right handed.
Matrix rotation(double degrees, double x, double y, double z) {
    const double len = std::sqrt(x * x + y * y + z * z);
    x /= len;
    y /= len;
    z /= len;
    const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a), t = 1 - c;
    return {t * x * x + c,
            t * x * y + s * z,
            t * x * z - s * y,
            0,
            t * x * y - s * z,
            t * y * y + c,
            t * y * z + s * x,
            0,
            t * x * z + s * y,
            t * y * z - s * x,
            t * z * z + c,
            0,
            0,
            0,
            0,
            1};
}

void expectMatrixNear(const Matrix& got, const Matrix& want) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(got[i], want[i], 1e-4 * (1 + std::fabs(want[i]))) << "element " << i;
    }
}

TEST_F(TransformTest, CallsComposeAsTheMatricesTheyName) {
    struct Step {
        std::function<void()> call;
        Matrix matrix;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"translate", {{[] { ofTranslate(30, -12.5f); }, translation(30, -12.5, 0)}}},
        {"translate in depth", {{[] { ofTranslate(1, 2, 3); }, translation(1, 2, 3)}}},
        {"rotate about z", {{[] { ofRotate(30); }, rotation(30, 0, 0, 1)}}},
        {"rotate about an axis", {{[] { ofRotate(75, 1, 2, -0.5f); }, rotation(75, 1, 2, -0.5)}}},
        {"rotate about no axis: nothing", {{[] { ofRotate(30, 0, 0, 0); }, scaling(1, 1, 1)}}},
        {"scale", {{[] { ofScale(2, -3); }, scaling(2, -3, 1)}}},
        {"scale in depth", {{[] { ofScale(2, 3, 4); }, scaling(2, 3, 4)}}},
        // Order matters: each call applies to what is drawn after it, inside
        // the calls before it.
        {"translate, rotate, scale",
         {{[] { ofTranslate(200, 100); }, translation(200, 100, 0)},
          {[] { ofRotate(45); }, rotation(45, 0, 0, 1)},
          {[] { ofScale(0.5f, 2); }, scaling(0.5, 2, 1)}}},
        {"scale, rotate, translate",
         {{[] { ofScale(0.5f, 2); }, scaling(0.5, 2, 1)},
          {[] { ofRotate(-120); }, rotation(-120, 0, 0, 1)},
          {[] { ofTranslate(200, 100); }, translation(200, 100, 0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ofSetupScreen();
        Matrix want = modelView();
        for (const Step& step : c.steps) {
            step.call();
            want = multiply(want, step.matrix);
        }
        expectMatrixNear(modelView(), want);
    }
    ofSetupScreen();
}

TEST_F(TransformTest, RotatedSquareHasItsCornersOnTheAxes) {
    // A 100-pixel square turned 45 degrees about its centre (300, 300): its
    // corners reach 70.7 pixels along the axes, its old corners are empty.
    ofTranslate(300, 300);
    ofRotate(45);
    ofRect(-50, -50, 100, 100);
    ofFlushDrawing();
    for (const auto& corner : {std::pair<int, int>{300, 231}, {369, 300}, {300, 369}, {231, 300}}) {
        EXPECT_EQ(gltest::readPixel(corner.first, corner.second), kWhite) << corner.first << "," << corner.second;
    }
    for (const auto& outside : {std::pair<int, int>{300, 227},
                                {373, 300},
                                {300, 373},
                                {227, 300},
                                {252, 252},
                                {347, 252},
                                {347, 347},
                                {252, 347}}) {
        EXPECT_EQ(gltest::readPixel(outside.first, outside.second), kBlack) << outside.first << "," << outside.second;
    }
    // The area is the square's, to within its antialiasing-free edge pixels.
    const int area = gltest::countPixels(200, 200, 400, 400, kWhite);
    EXPECT_NEAR(area, 100 * 100, 2 * 4 * 71);
}

TEST_F(TransformTest, AxisAlignedResultsStayPixelExact) {
    struct Case {
        const char* what;
        std::function<void()> transform;
        int left, top, right, bottom;  // the pixels ofRect(10, 0, 20, 5) then covers
    };
    const Case cases[] = {
        {"translated", [] { ofTranslate(100, 100); }, 110, 100, 130, 105},
        {"quarter turn",
         [] {
             ofTranslate(100, 100);
             ofRotate(90);
         },
         95, 110, 100, 130},
        {"scaled", [] { ofScale(2, 3); }, 20, 0, 60, 15},
        {"mirrored",
         [] {
             ofTranslate(100, 100);
             ofScale(-1, 1);
         },
         70, 100, 90, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gltest::beginFrame();
        c.transform();
        ofRect(10, 0, 20, 5);
        ofFlushDrawing();
        const int area = (c.right - c.left) * (c.bottom - c.top);
        EXPECT_EQ(gltest::countPixels(c.left, c.top, c.right, c.bottom, kWhite), area);
        EXPECT_EQ(gltest::countPixels(0, 0, gltest::kWidth, gltest::kHeight, kWhite), area);
    }
}

TEST_F(TransformTest, ShapesWaitingAreDrawnUnderTheTransformTheyWereGiven) {
    const std::function<void()> changes[] = {
        [] { ofTranslate(100, 0); },
        [] { ofRotate(90); },
        [] { ofScale(3, 3); },
    };
    for (const auto& change : changes) {
        gltest::beginFrame();
        ofRect(0, 0, 10, 10);
        change();
        ofFlushDrawing();
        EXPECT_EQ(gltest::countPixels(0, 0, 10, 10, kWhite), 100);
    }
    ofSetupScreen();

    // And a pop puts back the transform only after the shapes drawn under the pushed one.
    gltest::beginFrame();
    ofPushMatrix();
    ofTranslate(200, 0);
    ofRect(0, 0, 10, 10);
    ofPopMatrix();
    ofFlushDrawing();
    EXPECT_EQ(gltest::countPixels(200, 0, 210, 10, kWhite), 100);
    EXPECT_EQ(gltest::countPixels(0, 0, 10, 10, kWhite), 0);
}

TEST_F(TransformTest, PushAndPopRestoreTheMatrixAndTheDepth) {
    const Matrix base = modelView();
    const GLint baseDepth = stackDepth();

    ofPushMatrix();
    ofTranslate(50, 60);
    const Matrix moved = modelView();
    ofPushMatrix();
    ofRotate(33);
    ofScale(2, 2);
    EXPECT_EQ(stackDepth(), baseDepth + 2);
    ofPopMatrix();
    EXPECT_EQ(modelView(), moved);
    ofPopMatrix();
    EXPECT_EQ(modelView(), base);
    EXPECT_EQ(stackDepth(), baseDepth);
}

TEST_F(TransformTest, PopWithoutPushWarnsAndChangesNothing) {
    StderrPipe err;
    ofTranslate(5, 5);
    const Matrix before = modelView();
    const GLint depth = stackDepth();
    // A sketch that pops once too often every frame: a few lines, not one each.
    for (int i = 0; i < 100; ++i) {
        ofPopMatrix();
    }
    EXPECT_EQ(modelView(), before);
    EXPECT_EQ(stackDepth(), depth);
    EXPECT_EQ(gltest::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::string text = err.read();
    EXPECT_NE(text.find("OF_WARNING: ofPopMatrix without a matching ofPushMatrix"), std::string::npos) << text;
    const auto lines = std::count(text.begin(), text.end(), '\n');
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 10) << text;
    ofSetupScreen();
}

TEST_F(TransformTest, PushesBeyondTheStackAreRefusedAndTheirPopsIgnored) {
    StderrPipe err;
    GLint maxDepth = 0;
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &maxDepth);
    const Matrix base = modelView();
    const GLint baseDepth = stackDepth();
    const int pushes = maxDepth + 8;

    // Each level translates, so a pop that undid the wrong level would show.
    std::vector<Matrix> levels;
    for (int i = 0; i < pushes; ++i) {
        levels.push_back(modelView());
        ofPushMatrix();
        ofTranslate(1, 0);
    }
    EXPECT_EQ(stackDepth(), maxDepth);
    EXPECT_EQ(gltest::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
    for (int i = pushes - 1; i >= 0; --i) {
        ofPopMatrix();
        // Refused pushes have no level to put back: the GL levels below them
        // come back exactly.
        if (i < maxDepth - baseDepth) {
            EXPECT_EQ(modelView(), levels[static_cast<size_t>(i)]) << "level " << i;
        }
    }
    EXPECT_EQ(modelView(), base);
    EXPECT_EQ(stackDepth(), baseDepth);
    EXPECT_NE(err.read().find("ofPushMatrix: the GL's matrix stack is full"), std::string::npos);
}

TEST_F(TransformTest, PushesLeftAtTheEndOfAFrameArePoppedByTheNextOne) {
    StderrPipe err;
    const GLint baseDepth = stackDepth();
    ofPushMatrix();
    ofPushMatrix();
    ofTranslate(10, 10);
    ofSetupScreen();
    EXPECT_EQ(stackDepth(), baseDepth);
    EXPECT_NE(err.read().find("without a matching ofPopMatrix"), std::string::npos);
    // The count starts again: a pop now is one without a push.
    ofPopMatrix();
    EXPECT_EQ(stackDepth(), baseDepth);
}

}  // namespace
