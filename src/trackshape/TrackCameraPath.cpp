/*
 * Turns the track's camera settings into a list of timed poses along the centreline. Distance and
 * height follow an eased curve while time runs evenly, and each pose is turned from its position
 * towards a point further along the road.
 */
#include "trackshape/TrackCameraPath.h"

namespace ironlap {
namespace {

glm::quat lookRotation(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 forward = glm::normalize(to - from);
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
    // A view straight up or down leaves no usable cross product, so the x axis steps in.
    right = glm::length(right) < 1e-5f ? glm::vec3(1, 0, 0) : glm::normalize(right);
    const glm::vec3 up = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, up, forward));
}

}  // namespace

std::vector<TrackCameraPose> buildTrackCameraPath(const TrackFile& file, const TrackCentreline& line,
                                                  float gridBackDistance) {
    const TrackCameraSettings& cam = file.camera;
    const float end = gridBackDistance - cam.endDistance;
    // May be negative; the centreline wraps it to the end of the lap.
    const float start = end - cam.length;
    std::vector<TrackCameraPose> poses;
    const int keys = cam.keys < 2 ? 2 : cam.keys;
    for (int j = 0; j < keys; ++j) {
        const float u = static_cast<float>(j) / static_cast<float>(keys - 1);
        // Starts and ends at zero speed: u 0.25 gives 0.156, 0.5 gives 0.5.
        const float eased = u * u * (3 - 2 * u);
        const float s = start + cam.length * eased;
        const float height = cam.startHeight + (cam.endHeight - cam.startHeight) * eased;
        // The look-ahead shrinks to the distance of the grid's back row as the flight ends.
        const float ahead = cam.lookAhead + (cam.endDistance - cam.lookAhead) * eased;
        TrackCameraPose pose;
        pose.time = cam.duration * u;
        pose.position = line.at(s).position + glm::vec3(0, height, 0);
        pose.target = line.at(s + ahead).position + glm::vec3(0, 1, 0);
        pose.rotation = lookRotation(pose.position, pose.target);
        poses.push_back(pose);
    }
    return poses;
}

}  // namespace ironlap
