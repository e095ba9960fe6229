// The fixture of tests that draw: each test starts on a cleared frame under
// the pixel projection with the window's graphic defaults and filled drawing,
// and must leave the attribute stacks as it found them and no GL error behind.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "ofGraphics.h"

namespace gltest {

class GlDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        beginFrame();
        ofSetupGraphicDefaults();
        ofFill();
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &baseAttribDepth_);
        glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &baseClientAttribDepth_);
    }
    void TearDown() override {
        ofSetupGraphicDefaults();
        ofFill();
        EXPECT_EQ(attribDepth(), 0);
        GLint clientDepth = -1;
        glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &clientDepth);
        EXPECT_EQ(clientDepth, baseClientAttribDepth_);
        EXPECT_EQ(takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Attribute stack depth above the one the test started with.
    GLint attribDepth() const {
        GLint depth = -1;
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
        return depth - baseAttribDepth_;
    }

private:
    GLint baseAttribDepth_ = 0;
    GLint baseClientAttribDepth_ = 0;
};

}  // namespace gltest
