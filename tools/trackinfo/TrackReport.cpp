/*
 * Turns a finished track shape into a text report and a top-view picture, reading the shape
 * without changing it. The report streams its sections in a fixed order: summary, turns, pickups
 * if there are any, then a row per waypoint. The picture first settles the ground rectangle,
 * because that fixes the image's scale, then paints from the ground up so that later layers cover
 * earlier ones, and ends with the legend and the save.
 */
#include "TrackReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/image/TopView.h"

namespace ironlap {
namespace {

// Arguments travel as doubles, so fmt may hold only floating-point conversions; counts are
// therefore printed with %.0f. Unused arguments are ignored, and text beyond 255 characters is
// cut.
std::string format(const char* fmt, double a = 0, double b = 0, double c = 0, double d = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
    return buf;
}

std::string radiusText(float r) {
    // An infinite radius marks a stretch without curvature, which %.1f would print as "inf".
    return std::isinf(r) ? std::string("straight") : format("%.1f m", r);
}

// Every triangle of the mesh seen from above, flat in the mean colour of its corners; with
// `topsOnly` only those facing up (the tops of the barriers).
void drawMesh(TopView& img, const TrackMesh& mesh, bool topsOnly = false) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // The first corner's normal decides for the whole triangle.
        if (topsOnly && mesh.normals[a].y < 0.7f) continue;
        const glm::vec4 colour = (mesh.colours[a] + mesh.colours[b] + mesh.colours[c]) / 3.0f;
        img.triangle(mesh.positions[a], mesh.positions[b], mesh.positions[c], rgbaOf(colour));
    }
}

}  // namespace

void printTrackReport(std::ostream& out, const TrackShape& shape) {
    const auto& wps = shape.waypoints();
    const TrackCentreline& line = shape.centreline();
    const TrackCentrePoint tight = line.at(shape.minTurnRadiusDistance());
    out << "Track " << shape.name() << " (" << shape.file().source << ")\n";
    out << format("  length           %.1f m\n", shape.length());
    // The track is a closed loop, so there are as many gaps as waypoints and the mean spacing is
    // length over count: 1000 m with 100 waypoints gives 10 m.
    out << format("  waypoints        %.0f, every %.2f m\n", double(wps.size()),
                  shape.length() / double(wps.size()));
    // The last segment joins the last point back to the first, hence the modulo: with 12 points,
    // segment 11 lies between points[11] and points[0].
    out << format("  min turn radius  %.1f m at %.0f m", shape.minTurnRadius(), shape.minTurnRadiusDistance())
        << " (between points[" << tight.segment << "] and points["
        << (tight.segment + 1) % shape.file().points.size() << "])\n";
    out << format("  finish line      %.1f m along the centreline\n", shape.finishDistance());
    out << "  grid slots       ";
    for (const TrackGridSlot& g : shape.grid())
        out << format("%.0f m -> wp %.0f  ", g.distance, g.currentWaypoint);
    out << "\n";
    size_t tris = 0;
    const TrackMeshes& m = shape.meshes();
    // The total covers all six meshes, so the three figures in brackets need not add up to it.
    for (const TrackMesh* mesh : {&m.road, &m.kerbs, &m.markings, &m.verges, &m.barriers, &m.ground})
        tris += mesh->triangleCount();
    out << format("  triangles        %.0f (road %.0f, verges %.0f, barriers %.0f)\n", double(tris),
                  double(m.road.triangleCount()), double(m.verges.triangleCount()),
                  double(m.barriers.triangleCount()));
    out << format("  scenery          %.0f objects\n", double(shape.scenery().size()));
    out << format("  pickups          %.0f\n", double(shape.pickups().size()));
    out << format("  coins            %.0f", double(shape.coins().size()))
        << format(" in %.0f rows\n", double(shape.file().coins.size()));

    out << "\nTurns (from the finish line)\n   start     end  dir  min radius  corner km/h\n";
    float longest = 0;
    const auto& turns = shape.turns();
    for (size_t i = 0; i < turns.size(); ++i) {
        const TrackTurn& t = turns[i];
        // Highest speed at which grip can supply the cornering force, sqrt(grip * g * r), times
        // 3.6 for km/h. A grip of 1 and a radius of 50 m give 22.1 m/s, about 80 km/h.
        const float v = std::sqrt(shape.file().speedLimits.lateralGrip * 9.81f * t.minRadius) * 3.6f;
        out << format("  %6.0f  %6.0f", line.wrap(t.start), line.wrap(t.end))
            << (t.direction > 0 ? "    R " : "    L ") << format("%9.1f m  %9.0f", t.minRadius, v)
            << (t.chicane ? "  chicane" : "") << "\n";
        // The turn after the last is the first one of the next lap, so the plain difference can be
        // negative. On a 1000 m track, an end at 900 and a start at 100 give -800, which wraps to
        // 200 m.
        const TrackTurn& next = turns[(i + 1) % turns.size()];
        longest = std::max(longest, line.wrap(next.start - t.end));
    }
    out << format("  longest straight between turns: %.0f m\n", longest);

    if (!shape.pickups().empty()) {
        out << "\nPickups\n  entry  kind            at m  offset m  wp\n";
        for (const TrackPickup& p : shape.pickups()) {
            char buf[96];
            // This row mixes integers and text, which format cannot take. The temporary string
            // lives until the whole call ends, so its c_str() stays valid.
            std::snprintf(buf, sizeof buf, "  %5d  %-13s %6.0f  %8.1f  %2d\n", p.entry,
                          std::string(pickupKindName(p.kind)).c_str(), p.distance, p.offset,
                          p.forwardWaypoint);
            out << buf;
        }
    }

    out << "\nSpeed limits (km/h; 0 = no braking)\n   wp  distance  width  radius    inTurn  soft  hard\n";
    for (const TrackWaypoint& w : wps) {
        out << format("  %3.0f  %8.1f  %5.1f  ", w.index, w.distance, w.roadWidth);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%-9s %-6s %4d  %4d\n", radiusText(w.turnRadius).c_str(),
                      w.inTurn ? "yes" : "-", w.softBrake, w.hardBrake);
        out << buf;
    }
}

bool writeTrackTopView(const TrackShape& shape, const std::string& path, int widthPx, const glm::vec4* area) {
    const TrackMeshes& m = shape.meshes();
    // The bounds start inside out so that the first point replaces both. Only barriers and scenery
    // widen them; nothing else drawn below does.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const glm::vec3& p : m.barriers.positions) {
        lo = glm::min(lo, glm::vec2(p.x, p.z));
        hi = glm::max(hi, glm::vec2(p.x, p.z));
    }
    for (const TrackSceneryInstance& s : shape.scenery()) {
        lo = glm::min(lo, glm::vec2(s.position.x, s.position.z) - s.radius);
        hi = glm::max(hi, glm::vec2(s.position.x, s.position.z) + s.radius);
    }
    lo -= glm::vec2(15, 15);
    hi += glm::vec2(15, 15);
    if (area) {
        // Taking the minimum and maximum lets the caller give the two corners in either order:
        // 100,50,0,0 becomes lo (0, 0) and hi (100, 50).
        lo = glm::min(glm::vec2(area->x, area->y), glm::vec2(area->z, area->w));
        hi = glm::max(glm::vec2(area->x, area->y), glm::vec2(area->z, area->w));
    }
    // The fraction is metres per pixel, so this adds 70 pixels whatever the scale: 800 m across
    // 1600 pixels adds 35 m. It must follow the choice of area, which would otherwise overwrite
    // it.
    lo.y -= 70.0f * (hi.x - lo.x) / static_cast<float>(widthPx);  // room for the legend at the bottom
    glm::vec4 ground = shape.file().theme.ground;
    ground.a = 1;
    TopView img(lo, hi, widthPx, rgbaOf(ground));

    // Scenery goes in before the meshes, so a tree crown that overlaps the road ends up beneath
    // it.
    for (const TrackSceneryInstance& s : shape.scenery()) {
        switch (s.kind) {
            case TrackSceneryKind::Tree:
                img.disc(s.position, s.radius, rgbaOf({0.13f, 0.36f, 0.12f, 1}));
                break;
            case TrackSceneryKind::Pine:
                img.disc(s.position, s.radius, rgbaOf({0.06f, 0.26f, 0.14f, 1}));
                break;
            case TrackSceneryKind::Bush:
                img.disc(s.position, s.radius, rgbaOf({0.30f, 0.48f, 0.15f, 1}));
                break;
            case TrackSceneryKind::Rock:
                img.disc(s.position, s.radius, rgbaOf({0.52f, 0.50f, 0.47f, 1}));
                break;
            case TrackSceneryKind::Stand: {
                // Local +z is the facing direction; the finish trigger and the pickups below are
                // turned the same way.
                const glm::vec3 facing = s.rotation * glm::vec3(0, 0, 1);
                img.box(s.position, facing, s.scale.x * 5.0f, s.radius, rgbaOf({0.25f, 0.35f, 0.65f, 1}));
                break;
            }
        }
    }
    // The order matters: the road covers the verges, kerbs and markings must come after the road
    // to stay visible, and the barrier tops close the stack.
    drawMesh(img, m.verges);
    drawMesh(img, m.road);
    drawMesh(img, m.kerbs);
    drawMesh(img, m.markings);
    drawMesh(img, m.barriers, true);

    const TrackFinishTrigger& f = shape.finish();
    img.box(f.centre, f.rotation * glm::vec3(0, 0, 1), f.size.x / 2, f.size.z / 2,
            rgbaOf({1.0f, 0.85f, 0.1f, 0.45f}));

    // Waypoint gates: cyan where no braking is asked, orange to red as the hard limit falls.
    const auto& wps = shape.waypoints();
    const int n = static_cast<int>(wps.size());
    const Rgba white{255, 255, 255, 255};
    for (const TrackWaypoint& w : wps) {
        glm::vec4 c{0.1f, 0.85f, 0.95f, 0.9f};
        if (w.hardBrake > 0) {
            // Maps 50 to 200 km/h onto 0 to 1, clamped at both ends. A limit of 125 gives t = 0.5
            // and a green share of 0.45; lower limits move towards red.
            const float t = std::clamp((static_cast<float>(w.hardBrake) - 50.0f) / 150.0f, 0.0f, 1.0f);
            c = {1.0f, 0.15f + 0.6f * t, 0.05f, 0.95f};
        }
        const glm::vec3 half = w.right * (w.roadWidth * 0.5f);
        img.line(w.position - half, w.position + half, 2.0f, rgbaOf(c));
        img.disc(w.position, 0.9f, rgbaOf(c), 2.5f);
        // Label every fifth waypoint, and the slowest waypoint of each braking zone with its limit.
        const TrackWaypoint& prev = wps[(w.index + n - 1) % n];
        // Neighbours wrap round the lap, which relies on w.index being the waypoint's place in
        // wps. Adding n before the modulo above keeps waypoint 0 from reaching index -1.
        const TrackWaypoint& next = wps[(w.index + 1) % n];
        // A zero neighbour means no braking, so it never counts as slower. The strict test
        // backwards and the loose one forwards label only the first of equal limits: in 120, 90,
        // 90, 130 the first 90 passes and the second fails.
        const bool slowest = w.hardBrake > 0 && (prev.hardBrake == 0 || w.hardBrake < prev.hardBrake) &&
                             (next.hardBrake == 0 || w.hardBrake <= next.hardBrake);
        if (w.index % 5 == 0 || slowest) {
            // The label sits 14 m beyond the right edge of the road, while the later shift by (8,
            // 6) is in pixels and so does not change with the scale.
            const glm::vec2 px = img.toPixel(w.position + w.right * (w.roadWidth * 0.5f + 14.0f));
            std::string label = std::to_string(w.index);
            if (slowest) label += " (" + std::to_string(w.hardBrake) + " km/h)";
            img.text(px - glm::vec2(8, 6), label, 1.6f, white);
        }
    }

    // The pickups: a square in the kind's colour ringed in black, as the simulator's plot has them.
    static const glm::vec4 kinds[kTrackPickupKinds] = {
        {1.0f, 0.51f, 0.08f, 1}, {0.55f, 0.88f, 1.0f, 1}, {0.12f, 0.86f, 0.27f, 1}, {0.9f, 0.1f, 0.08f, 1},
        {0.2f, 0.43f, 1.0f, 1},  {0.88f, 0.67f, 0.2f, 1}, {0.92f, 0.96f, 1.0f, 1}};
    // The table is indexed by the kind's enum value, so its order must follow the enum. A kind
    // added without a colour would get zeros, alpha included.
    for (const TrackPickup& p : shape.pickups()) {
        const glm::vec3 along = p.rotation * glm::vec3(0, 0, 1);
        // The larger black square must come first; the coloured one then leaves a 0.7 m rim.
        img.box(p.position, along, 2.2f, 2.2f, {0, 0, 0, 255});
        img.box(p.position, along, 1.5f, 1.5f, rgbaOf(kinds[static_cast<int>(p.kind)]));
    }

    // The camera's flight, then the grid on top of everything.
    const Rgba magenta = rgbaOf({0.9f, 0.2f, 0.9f, 0.9f});
    const auto& cam = shape.cameraPath();
    // The flight is an open path, so its last pose is not joined to the first. Writing i + 1 <
    // size also copes with an empty path, where size - 1 would wrap round.
    for (size_t i = 0; i + 1 < cam.size(); ++i) img.line(cam[i].position, cam[i + 1].position, 2, magenta);
    for (const TrackCameraPose& p : cam) img.disc(p.position, 0.8f, rgbaOf({0.9f, 0.2f, 0.9f, 1}), 2.5f);
    for (const TrackGridSlot& g : shape.grid()) {
        img.box(g.position, g.forward, 1.0f, 2.25f,
                rgbaOf(g.slot == 0 ? glm::vec4(1, 0.9f, 0.1f, 1) : glm::vec4(0.1f, 0.3f, 1, 1)));
        // The line runs 3.5 m from the slot's centre, past the 2.25 m half length, so the tip
        // shows which way the car faces.
        img.line(g.position, g.position + g.forward * 3.5f, 1.5f, white);
    }

    char legend[256];
    std::snprintf(legend, sizeof legend, "%s  %.0f m  %zu waypoints  min radius %.1f m", shape.name().c_str(),
                  shape.length(), shape.waypoints().size(), shape.minTurnRadius());
    // Both text lines are placed from the bottom edge, 60 and 26 pixels up, within the 70 pixels
    // added to the area earlier; changing one means checking the other.
    img.text({12, static_cast<float>(img.height()) - 60}, legend, 3.0f, white);
    img.text({12, static_cast<float>(img.height()) - 26},
             "gates: cyan no braking, orange-red braking (hard km/h)   magenta: camera flight   blue/yellow: "
             "grid   "
             "squares: pickups",
             2.0f, white);
    return img.savePng(path);
}

}  // namespace ironlap
