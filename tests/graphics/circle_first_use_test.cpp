// The first circle of a process sets up the default 22-gon, even after
// refused resolution requests. Its own binary: the tables are filled once.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "ofGraphics.h"
#include "ofGraphicsState.h"

TEST(CircleFirstUseTest, RefusedResolutionsLeaveTheLazyDefault) {
    gltest::beginFrame();
    ofSetCircleResolution(1);
    ofSetCircleResolution(0);
    ofSetCircleResolution(-3);
    EXPECT_EQ(currentStyle.circleResolution, 20);  // the style's own default, never used

    ofNoFill();
    const auto loop = gltest::captureFeedback([] { ofCircle(100, 100, 10); });
    EXPECT_EQ(loop.size(), 22u);
    EXPECT_EQ(currentStyle.circleResolution, 22);

    // Asking for the count it already has changes nothing.
    ofSetCircleResolution(22);
    EXPECT_EQ(gltest::captureFeedback([] { ofCircle(100, 100, 10); }).size(), 22u);
    ofFill();
    EXPECT_EQ(gltest::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
}
