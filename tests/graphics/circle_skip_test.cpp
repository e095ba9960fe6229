// Circles that cannot reach a pixel are not submitted: radius 0 filled, and
// wholly outside the window under the matrices in force. The GL counts the
// primitives each circle submits; and each case is drawn twice on the same
// background, once through ofCircle and once by submitting every circle's
// points as the GL always received them (the scratch table ofCircle leaves
// behind, drawn with the same primitive and smoothing bracket); the two
// pictures must be the same byte for byte.
#define GL_GLEXT_PROTOTYPES 1  // Required for: the GL 2.0 program calls
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GlDrawingTest.h"
#include "GlTestContext.h"
#include "ofGraphics.h"
#include "ofGraphicsState.h"

namespace {

constexpr int kPoints = 22;

using CircleSkipTest = gltest::GlDrawingTest;

// One circle, as it would reach the GL if nothing were ever left out: the
// points come from ofCircle itself, run in feedback mode so it puts nothing
// on screen, and are then drawn as every circle used to be.
void submitUnconditionally(float x, float y, float r) {
    gltest::captureFeedback([&] { ofCircle(x, y, r); });
    const bool filled = currentStyle.bFill;
    const bool smoothed = !filled && bSmoothHinted;
    if (smoothed) {
        startSmoothing();
    }
    glDrawArrays(filled ? GL_TRIANGLE_FAN : GL_LINE_LOOP, 0, kPoints);
    if (smoothed) {
        glPopAttrib();
    }
}

// Background 0.2, 0.3, 0.4 reads back as 51, 77, 102.
const unsigned char kBackground[3] = {51, 77, 102};

std::vector<unsigned char> picture(const std::function<void()>& draw) {
    gltest::beginFrame(0.2f, 0.3f, 0.4f);
    ofSetColor(250, 200, 20);
    draw();
    return gltest::readFrame();
}

// Pixels the drawing changed (smoothed edges blend, so any change counts).
// The reference must show a circle wherever the case says part of it is in
// the window, or the comparison could not tell a circle wrongly left out.
int inkedPixels(const std::vector<unsigned char>& frame) {
    int n = 0;
    for (size_t i = 0; i < frame.size(); i += 4) {
        n += frame[i] != kBackground[0] || frame[i + 1] != kBackground[1] || frame[i + 2] != kBackground[2];
    }
    return n;
}

struct Look {
    const char* name;
    bool filled;
    bool smoothed;
};

const Look kLooks[] = {
    {"filled", true, false},
    {"filled, smoothing asked for", true, true},
    {"outlined", false, false},
    {"outlined and smoothed", false, true},
};

void applyLook(const Look& look) {
    ofSetupGraphicDefaults();
    look.filled ? ofFill() : ofNoFill();
    if (look.smoothed) {
        ofEnableSmoothing();
    }
}

struct Placement {
    const char* name;
    float x, y, r;
    bool visible;  // some of it is inside the window
};

// The window is 1024 x 768; a circle of radius r reaches r pixels from its centre.
const Placement kPlacements[] = {
    {"radius 0 inside", 300.0f, 200.0f, 0.0f, false},
    {"negative zero radius", 300.5f, 200.25f, -0.0f, false},
    {"radius 0 on the edge", 0.0f, 767.0f, 0.0f, false},
    {"inside", 512.0f, 384.0f, 40.0f, true},
    {"across the left edge", 5.0f, 300.0f, 30.0f, true},
    {"across the bottom right corner", 1020.0f, 765.0f, 30.0f, true},
    {"across the top edge", 600.0f, -20.0f, 30.0f, true},
    {"reaching 0.6 pixels into the left edge", -29.4f, 300.0f, 30.0f, true},
    {"0.3 pixels clear of the left edge", -30.3f, 300.0f, 30.0f, false},
    {"a pixel clear of the left edge", -31.0f, 300.0f, 30.0f, false},
    {"half a pixel clear of the right edge", 1054.5f, 300.0f, 30.0f, false},
    {"a pixel clear of the bottom edge", 300.0f, 799.0f, 30.0f, false},
    {"far above", 300.0f, -5000.0f, 30.0f, false},
    {"far right", 90000.0f, 300.0f, 30.0f, false},
    {"reaching past every edge", 512.0f, 384.0f, 600.0f, true},
    {"negative radius across the left edge", 10.0f, 100.0f, -30.0f, true},
    {"negative radius outside", -100.0f, 100.0f, -30.0f, false},
};

TEST_F(CircleSkipTest, EveryLookAndPlacementDrawsTheSamePictureAsSubmittingEveryCircle) {
    for (const Look& look : kLooks) {
        for (const Placement& at : kPlacements) {
            SCOPED_TRACE(std::string(look.name) + ", " + at.name);
            applyLook(look);
            const auto drawn = picture([&] { ofCircle(at.x, at.y, at.r); });
            applyLook(look);
            const auto reference = picture([&] { submitUnconditionally(at.x, at.y, at.r); });
            if (at.visible) {
                ASSERT_GT(inkedPixels(reference), 0);
            }
            EXPECT_TRUE(drawn == reference) << inkedPixels(drawn) << " pixels inked against " << inkedPixels(reference);
        }
    }
}

// The pictures above would match whether or not anything is left out; here the
// GL counts what reaches it. A fan of 22 points is 20 triangles and a loop 22
// lines; a circle left out is none.
constexpr GLuint kFanTriangles = kPoints - 2;
constexpr GLuint kLoopLines = kPoints;

GLuint primitivesSubmitted(const std::function<void()>& draw) {
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint count = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
    glDeleteQueries(1, &query);
    return count;
}

TEST_F(CircleSkipTest, OnlyCirclesThatCannotReachAPixelAreLeftOut) {
    struct Case {
        const char* name;
        bool filled;
        float x, y, r;
        bool leftOut;
    };
    const Case cases[] = {
        {"filled, radius 0", true, 300.0f, 200.0f, 0.0f, true},
        {"filled, negative zero radius", true, 300.5f, 200.25f, -0.0f, true},
        {"outlined, radius 0 (a loop still reaches its pixel)", false, 300.0f, 200.0f, 0.0f, false},
        {"filled, inside", true, 512.0f, 384.0f, 40.0f, false},
        {"outlined, across the left edge", false, 5.0f, 300.0f, 30.0f, false},
        {"filled, a pixel clear of the left edge (inside the margin)", true, -31.0f, 300.0f, 30.0f, false},
        {"filled, far above", true, 300.0f, -5000.0f, 30.0f, true},
        {"outlined, far right", false, 90000.0f, 300.0f, 30.0f, true},
        {"filled, negative radius outside", true, -100.0f, 100.0f, -30.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.filled ? ofFill() : ofNoFill();
        const GLuint submitted = primitivesSubmitted([&] { ofCircle(c.x, c.y, c.r); });
        EXPECT_EQ(submitted, c.leftOut ? 0u : (c.filled ? kFanTriangles : kLoopLines));
    }
    ofFill();

    // Outside as given, judged under the matrix of the call: moved into the
    // window it is drawn, moved further out it is left out.
    glTranslatef(2000.0f, 0.0f, 0.0f);
    EXPECT_EQ(primitivesSubmitted([] { ofCircle(-1500.0f, 300.0f, 30.0f); }), kFanTriangles);
    glTranslatef(-4000.0f, 0.0f, 0.0f);
    EXPECT_EQ(primitivesSubmitted([] { ofCircle(-100.0f, 300.0f, 30.0f); }), 0u);
    // Radius 0 drawn as points still puts a point on screen.
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    EXPECT_EQ(primitivesSubmitted([] { ofCircle(300.0f, 200.0f, 0.0f); }), kFanTriangles);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// A sketch may move the model-view between circles: each circle is judged
// under the matrix in force when it is drawn, never under the one of the
// frame's start.
TEST_F(CircleSkipTest, TranslatedModelViewMovesCirclesInAndOutOfTheWindow) {
    const auto draw = [](const std::function<void(float, float, float)>& circle) {
        circle(-60.0f, 100.0f, 30.0f);  // outside as given, visible once moved
        glTranslatef(300.0f, 0.0f, 0.0f);
        circle(-60.0f, 300.0f, 30.0f);
        glTranslatef(-2000.0f, 0.0f, 0.0f);
        circle(500.0f, 500.0f, 30.0f);  // inside as given, moved out
        glTranslatef(1700.0f, 900.0f, 0.0f);
        circle(200.0f, -880.0f, 25.0f);
        glScalef(10.0f, 10.0f, 1.0f);
        circle(-2.0f, 4.0f, 3.0f);  // 3 units: 30 pixels across the left edge
    };
    for (const bool filled : {true, false}) {
        SCOPED_TRACE(filled ? "filled" : "outlined");
        filled ? ofFill() : ofNoFill();
        const auto drawn = picture([&] { draw(ofCircle); });
        const auto reference = picture([&] { draw(submitUnconditionally); });
        EXPECT_GT(inkedPixels(reference), 0);
        EXPECT_TRUE(drawn == reference);
        ofFill();
    }
}

// Wide lines and points reach past a primitive's own outline, and a polygon
// drawn as points puts a point even where a filled triangle has no area.
TEST_F(CircleSkipTest, WideLinesAndPolygonsDrawnAsPointsAreStillSubmitted) {
    struct Case {
        const char* name;
        GLenum polygonMode;
        float width;
        bool filled;
        float x, y, r;
    };
    const Case cases[] = {
        {"radius 0 as points", GL_POINT, 7.0f, true, 300.0f, 200.0f, 0.0f},
        {"radius 0 as lines", GL_LINE, 7.0f, true, 300.0f, 200.0f, 0.0f},
        {"wide outline 3 pixels clear of the left edge", GL_FILL, 15.0f, false, -33.0f, 300.0f, 30.0f},
        {"wide points 3 pixels clear of the top edge", GL_POINT, 15.0f, true, 300.0f, -33.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto setUp = [&] {
            c.filled ? ofFill() : ofNoFill();
            glPolygonMode(GL_FRONT_AND_BACK, c.polygonMode);
            glLineWidth(c.width);
            glPointSize(c.width);
        };
        const auto drawn = picture([&] {
            setUp();
            ofCircle(c.x, c.y, c.r);
        });
        const auto reference = picture([&] {
            setUp();
            submitUnconditionally(c.x, c.y, c.r);
        });
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glLineWidth(1.0f);
        glPointSize(1.0f);
        ofFill();
        EXPECT_TRUE(drawn == reference) << inkedPixels(drawn) << " pixels inked against " << inkedPixels(reference);
    }
}

// A vertex program places the vertices itself: this one spreads a circle's
// points round a ring 20 pixels wide wherever the matrices put the centre,
// so even a circle of radius 0 shows.
GLuint ringProgram() {
    const char* vertex =
        "#version 130\n"
        "void main() {\n"
        "    float a = float(gl_VertexID) * 0.2856;\n"
        "    gl_Position = gl_ModelViewProjectionMatrix * (gl_Vertex + vec4(20.0 * cos(a), 20.0 * sin(a), 0.0, 0.0));\n"
        "    gl_FrontColor = gl_Color;\n"
        "}\n";
    const char* fragment = "#version 130\nvoid main() { gl_FragColor = gl_Color; }\n";
    const GLuint program = glCreateProgram();
    for (const auto& stage : {std::make_pair(GL_VERTEX_SHADER, vertex), std::make_pair(GL_FRAGMENT_SHADER, fragment)}) {
        const GLuint shader = glCreateShader(stage.first);
        glShaderSource(shader, 1, &stage.second, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    return program;
}

TEST_F(CircleSkipTest, UnderAVertexProgramEveryCircleIsSubmitted) {
    const GLuint program = ringProgram();
    for (const Placement& at :
         {kPlacements[0], Placement{"a ring's width off the left edge", -15.0f, 300.0f, 0.0f, true}}) {
        SCOPED_TRACE(at.name);
        const auto drawn = picture([&] {
            glUseProgram(program);
            ofCircle(at.x, at.y, at.r);
            glUseProgram(0);
        });
        const auto reference = picture([&] {
            glUseProgram(program);
            submitUnconditionally(at.x, at.y, at.r);
            glUseProgram(0);
        });
        EXPECT_GT(inkedPixels(reference), 0);
        EXPECT_TRUE(drawn == reference);
    }
    glDeleteProgram(program);
}

// Feedback mode reports primitives that rasterise to nothing, so there the
// empty disc is still submitted.
TEST_F(CircleSkipTest, FeedbackStillReportsAnEmptyDisc) {
    const auto empty = gltest::captureFeedback([] { ofCircle(250, 200, 0); });
    const auto reference = gltest::captureFeedback([] {
        std::vector<float> pts;
        for (int i = 0; i < kPoints; ++i) {
            pts.insert(pts.end(), {250.0f, 200.0f});
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, pts.data());
        glDrawArrays(GL_TRIANGLE_FAN, 0, kPoints);
    });
    EXPECT_EQ(empty.size(), reference.size());
}

// Drawn or not, a circle leaves the client state as a drawn one does: the
// vertex array on and aimed at its points.
TEST_F(CircleSkipTest, ACircleLeftOutLeavesTheVertexArrayAsADrawnOneDoes) {
    for (const Placement& at : {kPlacements[0], kPlacements[10]}) {
        SCOPED_TRACE(at.name);
        const float elsewhere[2] = {-1.0f, -1.0f};
        glVertexPointer(2, GL_FLOAT, 0, elsewhere);
        glDisableClientState(GL_VERTEX_ARRAY);
        ofCircle(at.x, at.y, at.r);
        EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
        GLvoid* pointer = nullptr;
        glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
        ASSERT_NE(pointer, static_cast<const void*>(elsewhere));
        const auto* pts = static_cast<const float*>(pointer);
        EXPECT_FLOAT_EQ(pts[0], at.x + at.r);
        EXPECT_FLOAT_EQ(pts[1], at.y);
    }
}

}  // namespace
