#pragma once

namespace platform::scene {

// A point or direction in scene space (y up, the camera looking down the negative z axis).
struct Vector3 {
    double x = 0, y = 0, z = 0;

    Vector3 operator+(const Vector3 &other) const { return {x + other.x, y + other.y, z + other.z}; }
    Vector3 operator-(const Vector3 &other) const { return {x - other.x, y - other.y, z - other.z}; }
    bool operator==(const Vector3 &other) const = default;
};

}  // namespace platform::scene
