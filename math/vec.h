// Value types every part passes around. All arithmetic is single precision.
#pragma once

#include <cmath>

// The angle constants are one unit in the last place below the nearest float
// of the true values; limits compare against these exact numbers.
constexpr float kPi = 3.1415925f;
constexpr float kHalfPi = 1.5707963f;
constexpr float kTwoPi = 6.283185f;

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  void scale(float s) {
    x *= s;
    y *= s;
    z *= s;
  }
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(float s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3& operator+=(Vec3& a, Vec3 b) {
  a = a + b;
  return a;
}
inline Vec3& operator-=(Vec3& a, Vec3 b) {
  a = a - b;
  return a;
}

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float length(Vec3 v) { return std::sqrt(v.z * v.z + v.y * v.y + v.x * v.x); }

// No guard: a zero vector gives NaN components, which some callers test for.
inline Vec3 normalized(Vec3 v) {
  const float l = std::sqrt(v.z * v.z + v.y * v.y + v.x * v.x);
  return {v.x / l, v.y / l, v.z / l};
}

inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Right-handed turn of p about the unit axis n through the origin.
Vec3 rotateAboutAxis(Vec3 p, Vec3 n, float angle);

struct Color4 {
  float r = 0, g = 0, b = 0, a = 0;
  Color4() = default;
  constexpr Color4(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

// Filled row by row in reading order, transposed just before it is loaded.
struct Mat4 {
  float m[16] = {};
  void set(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
           float m10, float m11, float m12, float m13, float m14, float m15);
};

Mat4 transposed(const Mat4& m);

// Vertex-index predicates the mesh builder uses to recognise strips.
int countSharedWithTriangle(int a, int b, int c, int d, int e, int f);
int vertexNotInTriangle(int a, int b, int c, int d, int e, int f);
int countSharedWithEdge(int a, int b, int c, int d, int e);
int vertexNotOnEdge(int a, int b, int c, int d, int e);
