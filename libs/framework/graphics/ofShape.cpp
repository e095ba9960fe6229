// Shapes: polylines, Catmull-Rom and Bezier curves and filled polygons, in one
// or more contours. Vertices gather between ofBeginShape and ofEndShape;
// outlines are drawn as one line strip per contour, filled shapes go through
// the GLU tessellator (odd winding rule, so a contour inside another is a
// hole), which draws from its callbacks. Vertex triples come from pools that are reset, not
// freed, when a shape ends, so a warm frame allocates nothing per vertex.
#include <GL/gl.h>
#include <GL/glu.h>

#include "ofGraphics.h"
#include "ofCurveMath.h"
#include "ofGraphicsState.h"
#include "ofPrimitives.h"
#include "ofUtils.h"
#include "ofVertexPool.h"

std::vector<double*> polyVertices;
std::vector<double*> curveVertices;
std::vector<double*> newVectrices;
std::vector<float> tessVertices;

namespace {

// Each list's triples live in its own pool and are released with the list.
ofVertexPool polyVertexStore;
ofVertexPool curveVertexStore;
ofVertexPool combinedVertexStore;

// The open shape's tessellator; null when no shape is open.
GLUtesselator* tobj = nullptr;
// Primitive type of the tessellator's last begin callback.
GLenum shapeType = 0;
// Where the current contour begins in polyVertices.
int currentStartVertex = 0;
// The contours ended by ofNextContour: where each begins and ends (one past
// its last vertex) in polyVertices. The current contour is not among them.
struct Contour {
    std::size_t begin, end;
};
std::vector<Contour> finishedContours;

// The open shape's begin pushed the smoothing attributes; its end (or the
// begin that abandons it) pops them, so the attribute stack always balances
// whatever the fill mode does in between.
bool bShapePushedAttrib = false;
// The last ofBeginShape could not make a tessellator: no shape is open, and
// the matching ofEndShape draws nothing.
bool bShapeBeginFailed = false;

// The outline path's x, y pairs; kept between shapes so drawing an outline
// does not allocate once the buffer has grown to the longest shape.
std::vector<float> outlinePath;

// Two leading control points steer a curve segment without being on it.
constexpr std::size_t kCurveControlPoints = 4;

void clearCurveVertices() {
    curveVertices.clear();
    curveVertexStore.clear();
}

void clearTessVertices() {
    polyVertices.clear();
    polyVertexStore.clear();
    newVectrices.clear();
    combinedVertexStore.clear();
    clearCurveVertices();
    finishedContours.clear();
    currentStartVertex = 0;
}

void GLAPIENTRY tessBegin(GLenum type) {
    shapeType = type;
    tessVertices.clear();
}

void GLAPIENTRY tessVertex(void* data) {
    const double* triple = static_cast<const double*>(data);
    tessVertices.push_back(static_cast<float>(triple[0]));
    tessVertices.push_back(static_cast<float>(triple[1]));
    tessVertices.push_back(static_cast<float>(triple[2]));
}

// An intersection point carries position only: neighbours and weights unused.
void GLAPIENTRY tessCombine(GLdouble coords[3], void* /*vertexData*/[4], GLfloat /*weight*/[4], void** outData) {
    double* triple = combinedVertexStore.make(coords[0], coords[1], coords[2]);
    newVectrices.push_back(triple);
    *outData = triple;
}

void GLAPIENTRY tessEnd() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, tessVertices.data());
    glDrawArrays(shapeType, 0, static_cast<GLsizei>(tessVertices.size() / 3));
    tessVertices.clear();
}

// The tessellation goes on as the GLU decides; the error is only logged.
void GLAPIENTRY tessError(GLenum errorCode) {
    const GLubyte* text = gluErrorString(errorCode);
    ofLog(OF_LOG_ERROR, "tessError: %s", text != nullptr ? reinterpret_cast<const char*>(text) : "unknown");
}

// Ends the tessellator's polygon (drawing whatever it was given) and deletes it.
void finishTessellator() {
    gluTessEndPolygon(tobj);
    gluDeleteTess(tobj);
    tobj = nullptr;
}

// Undoes the open shape's push of the smoothing attributes, if it made one.
void popShapeAttrib() {
    if (bShapePushedAttrib) {
        glPopAttrib();
        bShapePushedAttrib = false;
    }
}

double* makePolyVertex(double x, double y) {
    double* triple = polyVertexStore.make(x, y, 0.0);
    polyVertices.push_back(triple);
    return triple;
}

// Every contour, the current one last, in the order given.
template <typename Visit>
void forEachContour(Visit visit) {
    for (const Contour& contour : finishedContours) {
        visit(contour.begin, contour.end);
    }
    visit(static_cast<std::size_t>(currentStartVertex), polyVertices.size());
}

void drawOutlineStrip(std::size_t begin, std::size_t end) {
    const std::size_t k = end - begin;
    if (k == 0) {
        return;
    }
    outlinePath.resize(k * 2);
    for (std::size_t i = 0; i < k; ++i) {
        const double* triple = polyVertices[begin + i];
        outlinePath[i * 2] = static_cast<float>(triple[0]);
        outlinePath[i * 2 + 1] = static_cast<float>(triple[1]);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, outlinePath.data());
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(k));
}

void drawOutlinePath() { forEachContour(drawOutlineStrip); }

void drawTessellated() {
    forEachContour([](std::size_t begin, std::size_t end) {
        if (begin == end) {
            return;
        }
        gluTessBeginContour(tobj);
        for (std::size_t i = begin; i < end; ++i) {
            // The triple is both the coordinates and the data handed back to tessVertex.
            gluTessVertex(tobj, polyVertices[i], polyVertices[i]);
        }
        gluTessEndContour(tobj);
    });
    finishTessellator();
}

// Appends a copy of the current contour's first vertex, closing it.
void closeContour() {
    if (polyVertices.size() > static_cast<std::size_t>(currentStartVertex)) {
        const double* first = polyVertices[currentStartVertex];
        makePolyVertex(first[0], first[1]);
    }
}

}  // namespace

void ofBeginShape() {
    // Shapes drawn earlier go first, and not inside this shape's smoothing.
    ofFlushDrawing();
    // A shape still open is abandoned: nothing of it is drawn, its
    // tessellator is deleted and its push undone.
    if (tobj != nullptr) {
        finishTessellator();
    }
    popShapeAttrib();
    bShapeBeginFailed = false;

    if (ofSmoothingApplies()) {
        startSmoothing();
        bShapePushedAttrib = true;
    }
    clearTessVertices();

    tobj = gluNewTess();
    if (tobj == nullptr) {
        popShapeAttrib();
        bShapeBeginFailed = true;
        return;
    }
    gluTessCallback(tobj, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(tessBegin));
    gluTessCallback(tobj, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(tessVertex));
    gluTessCallback(tobj, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(tessCombine));
    gluTessCallback(tobj, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(tessEnd));
    gluTessCallback(tobj, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(tessError));
    gluTessProperty(tobj, GLU_TESS_WINDING_RULE, polyMode);
    // Fixed now: a later switch to filling still yields boundary line loops.
    gluTessProperty(tobj, GLU_TESS_BOUNDARY_ONLY, drawMode == kDrawModeOutline ? 1.0 : 0.0);
    gluTessProperty(tobj, GLU_TESS_TOLERANCE, 0.0);
    gluTessNormal(tobj, 0.0, 0.0, 1.0);
    gluTessBeginPolygon(tobj, nullptr);
}

void ofVertex(float x, float y) {
    makePolyVertex(x, y);
    // A straight vertex ends any curve in progress.
    clearCurveVertices();
}

void ofCurveVertex(float x, float y) {
    curveVertices.push_back(curveVertexStore.make(x, y, 0.0));
    const std::size_t n = curveVertices.size();
    if (n < kCurveControlPoints) {
        return;
    }
    const double* p0 = curveVertices[n - 4];
    const double* p1 = curveVertices[n - 3];
    const double* p2 = curveVertices[n - 2];
    const double* p3 = curveVertices[n - 1];
    const float x0 = static_cast<float>(p0[0]), y0 = static_cast<float>(p0[1]);
    const float x1 = static_cast<float>(p1[0]), y1 = static_cast<float>(p1[1]);
    const float x2 = static_cast<float>(p2[0]), y2 = static_cast<float>(p2[1]);
    const float x3 = static_cast<float>(p3[0]), y3 = static_cast<float>(p3[1]);

    // Uniform Catmull-Rom from p1 (t = 0) to p2 (t = 1), both ends included,
    // so where two segments meet the join point is emitted twice.
    const int resolution = curveResolution;
    for (int i = 0; i < resolution; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(resolution - 1);
        const float t2 = t * t;
        const float t3 = t2 * t;
        makePolyVertex(ofCatmullRom(x0, x1, x2, x3, t, t2, t3), ofCatmullRom(y0, y1, y2, y3, t, t2, t3));
    }
}

void ofBezierVertex(float cx1, float cy1, float cx2, float cy2, float x, float y) {
    if (polyVertices.size() == static_cast<std::size_t>(currentStartVertex)) {
        ofVertex(x, y);
        return;
    }
    const double* start = polyVertices.back();
    const float x0 = static_cast<float>(start[0]), y0 = static_cast<float>(start[1]);
    // The start is the vertex already there; t runs up to 1, the end point.
    const int resolution = curveResolution < 2 ? 2 : curveResolution;
    for (int i = 1; i < resolution; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(resolution - 1);
        makePolyVertex(ofCubicBezier(x0, cx1, cx2, x, t), ofCubicBezier(y0, cy1, cy2, y, t));
    }
    clearCurveVertices();
}

void ofNextContour(bool bClose) {
    if (bClose) {
        closeContour();
    }
    finishedContours.push_back(Contour{static_cast<std::size_t>(currentStartVertex), polyVertices.size()});
    currentStartVertex = static_cast<int>(polyVertices.size());
    // A curve does not run from one contour into the next.
    clearCurveVertices();
}

void ofEndShape(bool bClose) {
    ofFlushDrawing();
    if (bShapeBeginFailed) {
        bShapeBeginFailed = false;
        clearTessVertices();
        return;
    }
    if (bClose) {
        closeContour();
    }

    // Under the odd rule an outline needs no tessellation: one strip draws it.
    if (polyMode == GLU_TESS_WINDING_ODD && drawMode == kDrawModeOutline) {
        drawOutlinePath();
        if (tobj != nullptr) {
            finishTessellator();  // no contour was given: emits nothing
        }
    } else if (tobj != nullptr) {
        drawTessellated();
    }

    // The tessellator is done with the triples only now.
    clearTessVertices();
    popShapeAttrib();
}
