/*
 * Supplies the scalar helpers, vectors, rotations, colours and simple shapes that the engine
 * computes with. All are plain value types: operators and helpers return new values, and only the
 * compound assignments and a few Bounds methods change an object in place. The types build on one
 * another, with Mathf clamping under the blends, Vec3 under Ray and Bounds, and Bounds deriving
 * its corners from centre and extents on each call. Short operations are inline here; the longer
 * rotation and angle work is only declared.
 */
#pragma once
// Small vector maths in 32-bit floats. Operations are written out in a fixed order so results
// are the same on every build (the project compiles without fused multiply-add).
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159274f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest positive float, so a non-negative value below it can only be zero.
  static constexpr float Epsilon = 1.401298e-45f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Needs lo <= hi. NaN fails both comparisons and is returned unchanged.
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  // The clamp stops at the ends: Lerp(10, 20, 1.5) is 20, where LerpUnclamped gives 25.
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Works for descending ends too: (20, 10, 15) gives -5 / -10 = 0.5. Equal ends give 0 rather
  // than a division by zero.
  static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
  // Lands exactly on the target once within maxDelta, so repeated steps do not oscillate around
  // it: from 10 towards 0 by 3 gives 7, 4, 1, 0. A negative maxDelta moves away from the target.
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target - current > 0.0f ? maxDelta : -maxDelta);
  }
  // Wraps an angle difference into [-180, 180].
  static float DeltaAngle(float current, float target) {
    // Repeat leaves nothing negative, so only the upper half needs shifting: 350 to 10 is -340,
    // wrapped to 20; 10 to 350 is 340, shifted to -20.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
  }
  // Floor, unlike fmod, wraps negatives upwards: Repeat(-30, 360) is 330. The clamp absorbs
  // rounding, so the result can equal `length`. Needs a positive length.
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
  // The tolerance grows with the larger operand, about 0.001 at 1000. Next to zero it shrinks to
  // almost nothing, so 0 and 1e-10 are not approximately equal.
  static bool Approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, Epsilon * 8.0f);
  }
  // Zero counts as positive, so the result is never 0.
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  // Rounds halves to the even integer (the game's one rounding rule for rewards).
  static float RoundHalfEven(float v) { return std::nearbyint(v); }
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. Here and in the floor and ceiling
  // forms the rounded value must fit an int; TruncToInt handles the rest.
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
  // Float to int truncating toward zero; non-finite and out-of-range values are an explicit
  // branch (the hardware conversion would be undefined): NaN gives 0, others saturate.
  static int TruncToInt(float v) {
    // NaN has to go first, since it fails both range tests below and would reach the cast.
    if (std::isnan(v)) return 0;
    // The bound is 2^31 because the largest int has no exact float; the next float down,
    // 2147483520, still converts.
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
  }
  // `t` is the fraction of the way, not a value between the ends. The curve 3t^2 - 2t^3 is flat at
  // both ends: SmoothStep(0, 10, 0.25) is 1.5625.
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
};

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator-() const { return {-x, -y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  bool operator==(const Vec2&) const = default;
  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vec2 Normalized() const {
    float m = Magnitude();
    // Vectors of length 1e-5 or less become zero instead of being divided by a tiny length, so
    // callers can get a result that is not unit length.
    return m > 1e-5f ? *this / m : Vec2{};
  }
  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
  static constexpr Vec2 zero() { return {0, 0}; }
  static constexpr Vec2 one() { return {1, 1}; }
};
inline Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  bool operator==(const Vec3&) const = default;
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vec3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vec3{};
  }
  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters: right x up is forward, and swapping them gives back.
  static Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float m = d.Magnitude();
    // The zero test matters for a negative maxDelta, where equal points would otherwise divide by
    // zero.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  // Dividing by the squared length lets the normal have any length: (1, 2, 3) with normal (0, 2,
  // 0) loses 4 / 4 of it and gives (1, 0, 3). A zero normal leaves v as it is.
  static Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
    float sq = Dot(normal, normal);
    if (sq < Mathf::Epsilon) return v;
    return v - normal * (Dot(v, normal) / sq);
  }
  // Unsigned angle in degrees between two directions.
  static float Angle(Vec3 from, Vec3 to);
  static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
  // Works per component, so the result may be neither input; Bounds grows its corners this way.
  static Vec3 Min(Vec3 a, Vec3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vec3 Max(Vec3 a, Vec3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }
// The engine's text of a vector in messages: "(x, y, z)" with two decimals each.
std::string ToString(Vec3 v);

// Rotation as a unit quaternion; Euler angles are in degrees, applied Z, then X, then Y.
struct Quat {
  // The default is the identity rotation, with w holding the cosine of half the angle.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {0, 0, 0, 1}; }
  bool operator==(const Quat&) const = default;

  // The right-hand rotation acts first, so a * b and b * a generally differ.
  Quat operator*(const Quat& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vec3 operator*(Vec3 v) const;
  // Negating the vector part inverts a unit quaternion only; normalise one that has drifted first.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  // Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const;

  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quat AngleAxis(float deg, Vec3 axis);
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
  static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(const Quat& a, const Quat& b);
  static Quat Slerp(const Quat& a, const Quat& b, float t);
  static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
  // Alpha is blended like the other channels, without premultiplying them.
  static Color Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vec4&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // Left and lower edges are inside, right and upper ones are not, so adjoining rectangles do not
  // both claim a shared edge. A zero or negative size contains nothing.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

// A half line: `direction` is kept normalised.
struct Ray {
  Vec3 origin{};
  Vec3 direction{0, 0, 1};
  Ray() = default;
  // Unit length makes GetPoint's argument a true distance. A near-zero direction becomes zero, and
  // each point is then the origin.
  Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box in world space. Every test is closed: points on the faces are inside.
struct Bounds {
  Vec3 center{};
  Vec3 extents{};
  Bounds() = default;
  // Takes the full size but stores half: size (2, 4, 6) gives extents (1, 2, 3).
  Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
  bool operator==(const Bounds&) const = default;

  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  // Needs lo <= hi on each axis, or the extents turn negative and Contains fails for every point.
  // The centre is computed from the new extents, so they are set first.
  void SetMinMax(Vec3 lo, Vec3 hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }
  bool Contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // The point of the box nearest to p (p itself when inside).
  Vec3 ClosestPoint(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y), Mathf::Clamp(p.z, lo.z, hi.z)};
  }
  // Zero for a point inside or on a face.
  float SqrDistance(Vec3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }
  // Touching boxes intersect.
  bool Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // The boxes must overlap on all three axes; a gap on one is enough to separate them.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  // A default box is a point at the origin, which stays included. To bound a set of points, start
  // from a box centred on the first one.
  void Encapsulate(Vec3 p) { SetMinMax(Vec3::Min(min(), p), Vec3::Max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    SetMinMax(Vec3::Min(min(), b.min()), Vec3::Max(max(), b.max()));
  }
  // `amount` is added to the whole size, half on each side: a width of 2 expanded by 1 becomes 3.
  void Expand(float amount) { extents += Vec3{amount, amount, amount} * 0.5f; }
};

}  // namespace engine
