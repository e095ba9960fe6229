// Type: a bounded read of the font file, the glyph atlas (FreeType, no GL),
// and one textured draw per string from arrays kept between strings.
#include "ofTrueTypeFont.h"

#include <GL/gl.h>

#include "ofGlyphAtlas.h"
#include "ofMediaFile.h"
#include "ofPrimitives.h"  // Required for: ofFlushDrawing()

struct ofTrueTypeFont::DrawBuffers {
    ofTexture texture;
    bool textureFailed = false;
    std::vector<ofGlyphQuad> quads;
    std::vector<float> vertices;   // x, y per corner, four corners a glyph
    std::vector<float> texCoords;  // s, t per corner
};

ofTrueTypeFont::ofTrueTypeFont() = default;
ofTrueTypeFont::~ofTrueTypeFont() = default;
ofTrueTypeFont::ofTrueTypeFont(ofTrueTypeFont&& other) noexcept = default;
ofTrueTypeFont& ofTrueTypeFont::operator=(ofTrueTypeFont&& other) noexcept = default;

bool ofTrueTypeFont::isLoaded() const { return atlas != nullptr && atlas->isLoaded(); }

bool ofTrueTypeFont::load(const std::string& path, int size) {
    atlas.reset();
    buffers.reset();
    sizePx = 0;
    std::string why;
    if (size < 1 || size > kMaxSizePx) {
        why = "size " + std::to_string(size) + " is not 1 to " + std::to_string(kMaxSizePx) + " pixels";
    }
    std::vector<unsigned char> bytes;
    if (why.empty()) {
        why = ofReadMediaFile(path, kMaxFileBytes, bytes);
    }
    auto loaded = std::make_unique<ofGlyphAtlas>();
    if (why.empty()) {
        why = loaded->load(std::move(bytes), size);
    }
    if (!why.empty()) {
        ofLogMediaFailure("ofTrueTypeFont: cannot load", path, why);
        return false;
    }
    atlas = std::move(loaded);
    buffers = std::make_unique<DrawBuffers>();
    sizePx = size;
    return true;
}

float ofTrueTypeFont::getLineHeight() const { return isLoaded() ? atlas->lineHeight() : 0.0f; }

float ofTrueTypeFont::stringWidth(const std::string& text) const {
    return isLoaded() ? atlas->measure(text).width : 0.0f;
}

float ofTrueTypeFont::stringHeight(const std::string& text) const {
    if (!isLoaded()) {
        return 0.0f;
    }
    const ofTextExtent extent = atlas->measure(text);
    return extent.inkBottom - extent.inkTop;
}

void ofTrueTypeFont::drawString(const std::string& text, float x, float y) const {
    if (!isLoaded()) {
        return;
    }
    DrawBuffers& b = *buffers;
    const bool wasFull = atlas->full();
    atlas->layout(text, x, y, b.quads);
    if (!wasFull && atlas->full()) {
        ofLogMediaFailure("ofTrueTypeFont: glyph atlas full", "", "characters new to it are drawn as .notdef");
    }
    if (atlas->changed()) {
        atlas->markUploaded();
        b.textureFailed = !b.texture.loadCoverage(atlas->coverage().data(), ofGlyphAtlas::kAtlasWidth, atlas->height());
        if (b.textureFailed) {
            ofLogMediaFailure("ofTrueTypeFont: cannot draw", "",
                              "the glyph atlas is larger than the GL's largest texture");
        }
    }
    if (b.quads.empty() || b.textureFailed) {
        return;
    }
    // Shapes waiting in the batch were called first, so they go under.
    ofFlushDrawing();
    const float sScale = 1.0f / static_cast<float>(ofGlyphAtlas::kAtlasWidth);
    const float tScale = 1.0f / static_cast<float>(atlas->height());
    b.vertices.clear();
    b.texCoords.clear();
    for (const ofGlyphQuad& q : b.quads) {
        const float s0 = static_cast<float>(q.atlasX) * sScale;
        const float s1 = static_cast<float>(q.atlasX + q.width) * sScale;
        const float t0 = static_cast<float>(q.atlasY) * tScale;
        const float t1 = static_cast<float>(q.atlasY + q.height) * tScale;
        b.vertices.insert(b.vertices.end(), {q.x0, q.y0, q.x1, q.y0, q.x1, q.y1, q.x0, q.y1});
        b.texCoords.insert(b.texCoords.end(), {s0, t0, s1, t0, s1, t1, s0, t1});
    }
    // Glyph edges are coverage: they need blending. The sketch's own blend
    // function stands when it has blending on.
    const bool blending = glIsEnabled(GL_BLEND) == GL_TRUE;
    if (!blending) {
        glPushAttrib(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Glyph images sit on whole pixels at whole positions: exact texels.
    b.texture.bind(false);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, b.vertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, b.texCoords.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(b.quads.size() * 4));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    b.texture.unbind();
    if (!blending) {
        glPopAttrib();
    }
}
