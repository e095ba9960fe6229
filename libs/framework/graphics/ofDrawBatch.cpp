// The run of same-state primitives and its one draw. The storage is kept
// between runs, so once it has grown to a frame's longest run, drawing
// allocates nothing; it never grows past kBatchMaxVertices.
#include "ofDrawBatch.h"

#include <vector>

#include "ofGraphics.h"

namespace {

std::vector<float> runVertices;  // x, y pairs; sized to the run's capacity
int runCount = 0;                // vertices in the run
ofBatchKind runKind = ofBatchKind::Triangles;

}  // namespace

bool ofBatchPending() { return runCount > 0; }

void ofFlushDrawing() {
    if (runCount == 0) {
        return;
    }
    const int count = runCount;
    // Cleared first: the smoothing bracket below draws nothing of its own,
    // but nothing drawn from here may find the run still pending.
    runCount = 0;
    const bool smooth = runKind == ofBatchKind::SmoothLines;
    if (smooth) {
        startSmoothing();
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, runVertices.data());
    glDrawArrays(runKind == ofBatchKind::Triangles ? GL_TRIANGLES : GL_LINES, 0, count);
    if (smooth) {
        glPopAttrib();
    }
}

float* ofBatchReserve(ofBatchKind kind, int n) {
    if (runCount > 0 && (kind != runKind || runCount + n > kBatchMaxVertices)) {
        ofFlushDrawing();
    }
    runKind = kind;
    const std::size_t needed = static_cast<std::size_t>(runCount + n) * 2;
    if (runVertices.size() < needed) {
        // Grown in steps, up to the cap, rather than to the exact need.
        std::size_t grown = runVertices.size() < 1024 ? 1024 : runVertices.size() * 2;
        const std::size_t cap = static_cast<std::size_t>(kBatchMaxVertices) * 2;
        grown = grown > cap ? cap : grown;
        runVertices.resize(grown < needed ? needed : grown);
    }
    float* at = runVertices.data() + static_cast<std::size_t>(runCount) * 2;
    runCount += n;
    return at;
}
