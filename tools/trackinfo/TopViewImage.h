#pragma once
// A picture of the ground seen from straight above: x to the right, z up the picture.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace ironlap {

struct TrackMesh;

class TopViewImage {
public:
    /// A picture `widthPx` wide of the area from `lo` to `hi` (x and z, metres).
    TopViewImage(glm::vec2 lo, glm::vec2 hi, int widthPx);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Pixels per metre.
    float scale() const { return scale_; }
    /// Where a world position (x, z) falls in the picture, in pixels.
    glm::vec2 toPixel(glm::vec3 world) const;

    void fill(glm::vec4 colour);
    /// Every triangle of the mesh, flat in the mean colour of its corners, seen from above.
    void drawMesh(const TrackMesh& mesh);
    /// Only the triangles whose normal points up (roofs, tops of walls).
    void drawMeshTops(const TrackMesh& mesh);
    void fillTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour);
    void fillCircle(glm::vec3 world, float radiusMetres, glm::vec4 colour, float minPixels = 1.5f);
    void line(glm::vec3 a, glm::vec3 b, glm::vec4 colour, float widthPixels = 1.0f);
    /// A rectangle in the ground plane: centre, forward direction, half sizes (across, along), metres.
    void fillBox(glm::vec3 centre, glm::vec3 forward, float halfAcross, float halfAlong, glm::vec4 colour);
    /// Text with its top-left corner at a pixel, `scale` pixels per font unit.
    void text(glm::vec2 pixel, const std::string& text, glm::vec4 colour, float scale = 2.0f);

    /// Writes the picture as PNG; false when the file cannot be written.
    bool writePng(const std::string& path) const;

private:
    void blend(int x, int y, glm::vec4 colour);

    glm::vec2 lo_;
    glm::vec2 hi_;
    float scale_ = 1;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgb_;
};

}  // namespace ironlap
