// A tessellator that cannot be made: no shape opens, its end draws nothing
// and the smoothing push is undone. gluNewTess is interposed here so it can
// fail on demand; every other call reaches the real GLU.
#include <dlfcn.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "ofGraphics.h"

namespace {
bool failNewTess = false;
}  // namespace

extern "C" GLUtesselator* gluNewTess() {
    if (failNewTess) {
        return nullptr;
    }
    using NewTess = GLUtesselator* (*)();
    static const auto real = reinterpret_cast<NewTess>(dlsym(RTLD_NEXT, "gluNewTess"));
    return real();
}

namespace {

GLint attribDepth() {
    GLint depth = -1;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    return depth;
}

TEST(ShapeTessFailureTest, FailedBeginOpensNoShapeAndItsEndDrawsNothing) {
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
