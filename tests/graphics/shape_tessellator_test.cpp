// The tessellator's lifetime: one per shape, deleted when the shape ends or
// is abandoned, and a tessellator that cannot be made opens no shape.
// gluNewTess and gluDeleteTess are interposed here to count live
// tessellators and to fail on demand; the real GLU does the work.
#include <dlfcn.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "ofGraphics.h"
#include "ofGraphicsState.h"

namespace {
bool failNewTess = false;
int liveTessellators = 0;
}  // namespace

extern "C" GLUtesselator* gluNewTess() {
    if (failNewTess) {
        return nullptr;
    }
    using NewTess = GLUtesselator* (*)();
    static const auto real = reinterpret_cast<NewTess>(dlsym(RTLD_NEXT, "gluNewTess"));
    GLUtesselator* tess = real();
    liveTessellators += tess != nullptr;
    return tess;
}

extern "C" void gluDeleteTess(GLUtesselator* tess) {
    using DeleteTess = void (*)(GLUtesselator*);
    static const auto real = reinterpret_cast<DeleteTess>(dlsym(RTLD_NEXT, "gluDeleteTess"));
    --liveTessellators;
    real(tess);
}

namespace {

GLint attribDepth() {
    GLint depth = -1;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    return depth;
}

TEST(ShapeTessellatorTest, OneLiveTessellatorPerOpenShapeAndNoneLeftBehind) {
    gltest::beginFrame();
    for (const bool outline : {true, false}) {
        SCOPED_TRACE(outline ? "outline" : "filled");
        outline ? ofNoFill() : ofFill();
        ofBeginShape();
        EXPECT_EQ(liveTessellators, 1);
        ofVertex(100, 100);
        ofVertex(300, 100);
        ofVertex(300, 300);
        ofBeginShape();  // abandons the first shape
        EXPECT_EQ(liveTessellators, 1);
        ofVertex(10, 10);
        ofEndShape(false);
        EXPECT_EQ(liveTessellators, 0);
        ofEndShape(false);  // no shape open
        EXPECT_EQ(liveTessellators, 0);
    }
    ofFill();
    EXPECT_EQ(gltest::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(ShapeTessellatorTest, FailedBeginOpensNoShapeAndItsEndDrawsNothing) {
    gltest::beginFrame();
    ofEnableSmoothing();
    const GLint base = attribDepth();

    for (const bool outline : {true, false}) {
        SCOPED_TRACE(outline ? "outline" : "filled");
        outline ? ofNoFill() : ofFill();
        failNewTess = true;
        const auto prims = gltest::captureFeedback([&] {
            ofBeginShape();
            EXPECT_EQ(attribDepth(), base);
            ofVertex(100, 100);
            ofVertex(300, 100);
            ofVertex(300, 300);
            ofEndShape(true);
        });
        failNewTess = false;
        EXPECT_TRUE(prims.empty());
        EXPECT_EQ(attribDepth(), base);
        EXPECT_TRUE(polyVertices.empty());
    }

    // The next shape is made and drawn as usual.
    ofNoFill();
    const auto prims = gltest::captureFeedback([] {
        ofBeginShape();
        ofVertex(100, 100);
        ofVertex(300, 100);
        ofEndShape(false);
    });
    EXPECT_EQ(prims.size(), 1u);
    EXPECT_EQ(attribDepth(), base);
    ofSetupGraphicDefaults();
    ofFill();
    EXPECT_EQ(gltest::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
