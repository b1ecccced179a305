// [SECTION] areas and helpers   [SECTION] filled shapes   [SECTION] strokes
// [SECTION] clipping            [SECTION] sprites
#include "engine/render/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace qw {

namespace {

constexpr float kPi = 3.14159265358979f;

float cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 normalized(Vec2 v) {
    const float l = v.length();
    return l > 0 ? v * (1.f / l) : Vec2{};
}
Vec2 leftNormal(Vec2 dir) { return {-dir.y, dir.x}; }

void addTriangle(Mesh& m, int a, int b, int c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

int addVertex(Mesh& m, Vec2 p, Vec2 uv = {}) {
    m.vertices.push_back({p, uv});
    return static_cast<int>(m.vertices.size()) - 1;
}

// Consecutive repeats (and a last point equal to the first) add nothing but
// zero-length edges, which break normals and ear tests.
std::vector<Vec2> withoutRepeats(std::span<const Vec2> points) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points)
        if (out.empty() || (p - out.back()).length() > 1e-5f) out.push_back(p);
    while (out.size() > 1 && (out.front() - out.back()).length() <= 1e-5f) out.pop_back();
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] areas and helpers
// ---------------------------------------------------------------------------

float meshArea(const Mesh& m) {
    float sum = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec2 a = m.vertices[static_cast<size_t>(m.indices[i])].pos;
        const Vec2 b = m.vertices[static_cast<size_t>(m.indices[i + 1])].pos;
        const Vec2 c = m.vertices[static_cast<size_t>(m.indices[i + 2])].pos;
        sum += std::fabs(cross(a, b, c)) * 0.5f;
    }
    return sum;
}

float signedArea(std::span<const Vec2> p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

std::vector<Vec2> placePoints(Rect r, std::span<const Vec2> unit) {
    std::vector<Vec2> out;
    out.reserve(unit.size());
    for (Vec2 u : unit) out.push_back({r.x + u.x * r.w, r.y + u.y * r.h});
    return out;
}

int arcSegments(float radiusPx, float radians) {
    constexpr float kTolerance = 0.25f;
    if (radiusPx <= kTolerance || radians <= 0) return 2;
    const float step = 2.f * std::acos(1.f - kTolerance / radiusPx);
    const float n = std::ceil(std::fabs(radians) / step);
    return static_cast<int>(std::clamp(n, 2.f, 128.f));
}

// ---------------------------------------------------------------------------
// [SECTION] filled shapes
// ---------------------------------------------------------------------------

void addRect(Mesh& out, Rect r, Vec2 uvMin, Vec2 uvMax) {
    const int tl = addVertex(out, {r.x, r.y + r.h}, uvMin);
    const int tr = addVertex(out, {r.x + r.w, r.y + r.h}, {uvMax.x, uvMin.y});
    const int br = addVertex(out, {r.x + r.w, r.y}, uvMax);
    const int bl = addVertex(out, {r.x, r.y}, {uvMin.x, uvMax.y});
    addTriangle(out, tl, tr, br);
    addTriangle(out, tl, br, bl);
}

std::vector<Vec2> roundRectContour(Rect r, float radius, int cornerSegments) {
    radius = std::clamp(radius, 0.f, std::min(std::fabs(r.w), std::fabs(r.h)) / 2);
    if (radius <= 0 || cornerSegments < 1)
        return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    std::vector<Vec2> out;
    out.reserve(static_cast<size_t>(4 * (cornerSegments + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -kPi / 2 + corner * (kPi / 2);
        for (int i = 0; i <= cornerSegments; ++i) {
            const float a = start + (kPi / 2) * i / cornerSegments;
            out.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    }
    return out;
}

std::vector<Vec2> ellipseContour(Rect r, int segments) {
    segments = std::max(segments, 3);
    const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    std::vector<Vec2> out;
    out.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * i / segments;
        out.push_back({c.x + std::cos(a) * r.w / 2, c.y + std::sin(a) * r.h / 2});
    }
    return out;
}

void addConvex(Mesh& out, std::span<const Vec2> contour) {
    if (contour.size() < 3) return;
    Vec2 centre{};
    for (Vec2 p : contour) centre = centre + p;
    centre = centre * (1.f / static_cast<float>(contour.size()));
    const int c = addVertex(out, centre);
    const int first = static_cast<int>(out.vertices.size());
    for (Vec2 p : contour) addVertex(out, p);
    const int n = static_cast<int>(contour.size());
    for (int i = 0; i < n; ++i) addTriangle(out, c, first + i, first + (i + 1) % n);
}

void addRoundRect(Mesh& out, Rect r, float radius, int cornerSegments) {
    radius = std::clamp(radius, 0.f, std::min(r.w, r.h) / 2);
    if (radius <= 0 || cornerSegments < 1) {
        addRect(out, r);
        return;
    }
    if (r.w > 2 * radius) addRect(out, {r.x + radius, r.y, r.w - 2 * radius, r.h});
    if (r.h > 2 * radius) {
        addRect(out, {r.x, r.y + radius, radius, r.h - 2 * radius});
        addRect(out, {r.x + r.w - radius, r.y + radius, radius, r.h - 2 * radius});
    }
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        const int c = addVertex(out, centres[corner]);
        const float start = -kPi / 2 + corner * (kPi / 2);
        for (int i = 0; i <= cornerSegments; ++i) {
            const float a = start + (kPi / 2) * i / cornerSegments;
            addVertex(out, centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
            if (i > 0) addTriangle(out, c, c + i, c + i + 1);
        }
    }
}

// Ear clipping. Pitfalls: collinear vertices are dropped rather than clipped
// (a zero-area ear would hide the real ones behind it), and a polygon that
// crosses itself can run out of ears; what is left then becomes a fan.
bool addPolygon(Mesh& out, std::span<const Vec2> input) {
    const std::vector<Vec2> pts = withoutRepeats(input);
    if (pts.size() < 3) return false;
    const float area = signedArea(pts);
    if (std::fabs(area) < 1e-6f) return false;
    const float collinear = std::fabs(area) * 1e-6f;

    const int base = static_cast<int>(out.vertices.size());
    for (Vec2 p : pts) addVertex(out, p);
    std::vector<int> ring(pts.size());
    std::iota(ring.begin(), ring.end(), 0);
    if (area < 0) std::reverse(ring.begin(), ring.end());

    auto inside = [](Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
        return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
    };
    size_t k = 0;
    size_t sinceClip = 0;
    while (ring.size() > 3) {
        const size_t n = ring.size();
        k %= n;
        const size_t kp = (k + n - 1) % n, kn = (k + 1) % n;
        const Vec2 a = pts[static_cast<size_t>(ring[kp])], b = pts[static_cast<size_t>(ring[k])],
                   c = pts[static_cast<size_t>(ring[kn])];
        const float turn = cross(a, b, c);
        bool ear = false;
        if (std::fabs(turn) <= collinear) {
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            sinceClip = 0;
            continue;
        }
        if (turn > 0) {
            ear = true;
            for (size_t j = 0; j < n && ear; ++j) {
                if (j == kp || j == k || j == kn) continue;
                const Vec2 p = pts[static_cast<size_t>(ring[j])];
                if (p == a || p == b || p == c) continue;
                if (inside(p, a, b, c)) ear = false;
            }
        }
        if (ear) {
            addTriangle(out, base + ring[kp], base + ring[k], base + ring[kn]);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            sinceClip = 0;
            continue;
        }
        if (++sinceClip > n) {
            for (size_t i = 1; i + 1 < n; ++i) addTriangle(out, base + ring[0], base + ring[i], base + ring[i + 1]);
            return true;
        }
        ++k;
    }
    if (std::fabs(cross(pts[static_cast<size_t>(ring[0])], pts[static_cast<size_t>(ring[1])],
                        pts[static_cast<size_t>(ring[2])])) > collinear)
        addTriangle(out, base + ring[0], base + ring[1], base + ring[2]);
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] strokes
// Pitfalls: a mitre grows without bound as a turn gets sharper, so beyond a
// limit the join is bevelled; at a full reversal the two normals cancel out.
// ---------------------------------------------------------------------------

void addPolyline(Mesh& out, std::span<const Vec2> input, float width, bool closed) {
    const std::vector<Vec2> pts = withoutRepeats(input);
    const size_t n = pts.size();
    if (n < 2 || width <= 0) return;
    if (n < 3) closed = false;
    const float half = width / 2;
    // Below this cosine of half the turn the mitre would exceed twice the half width.
    constexpr float kMitreLimit = 0.5f;

    auto dirAt = [&](size_t i) { return normalized(pts[(i + 1) % n] - pts[i]); };
    struct Join {
        Vec2 inL, inR, outL, outR;
    };
    std::vector<Join> joins(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = pts[i];
        const bool end = !closed && (i == 0 || i == n - 1);
        if (end) {
            const Vec2 nrm = leftNormal(dirAt(i == 0 ? 0 : n - 2)) * half;
            joins[i] = {p + nrm, p - nrm, p + nrm, p - nrm};
            continue;
        }
        const Vec2 din = dirAt((i + n - 1) % n), dout = dirAt(i);
        const Vec2 nin = leftNormal(din), nout = leftNormal(dout);
        const Vec2 sum = nin + nout;
        const float sumLength = sum.length();
        const Vec2 mitre = sumLength > 1e-4f ? sum * (1.f / sumLength) : Vec2{};
        const float cosHalf = dot(mitre, nin);
        if (sumLength > 1e-4f && cosHalf >= kMitreLimit) {
            const Vec2 off = mitre * (half / cosHalf);
            joins[i] = {p + off, p - off, p + off, p - off};
            continue;
        }
        joins[i] = {p + nin * half, p - nin * half, p + nout * half, p - nout * half};
        const int c = addVertex(out, p);
        if (cross({0, 0}, din, dout) > 0) {  // turning left: the gap opens on the right
            addTriangle(out, c, addVertex(out, joins[i].inR), addVertex(out, joins[i].outR));
        } else {
            addTriangle(out, c, addVertex(out, joins[i].inL), addVertex(out, joins[i].outL));
        }
    }
    const size_t segments = closed ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        const Join& a = joins[s];
        const Join& b = joins[(s + 1) % n];
        const int l0 = addVertex(out, a.outL), r0 = addVertex(out, a.outR);
        const int l1 = addVertex(out, b.inL), r1 = addVertex(out, b.inR);
        addTriangle(out, l0, r0, r1);
        addTriangle(out, l0, r1, l1);
    }
}

std::vector<Vec2> polylinePrefix(std::span<const Vec2> points, bool closed, float fraction) {
    std::vector<Vec2> path(points.begin(), points.end());
    if (closed && path.size() > 2) path.push_back(path.front());
    if (path.size() < 2) return path;
    fraction = std::clamp(fraction, 0.f, 1.f);
    float total = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) total += (path[i + 1] - path[i]).length();
    float left = total * fraction;
    std::vector<Vec2> out{path.front()};
    if (left <= 0) return out;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const float len = (path[i + 1] - path[i]).length();
        if (len >= left) {
            out.push_back(path[i] + (path[i + 1] - path[i]) * (len > 0 ? left / len : 0));
            return out;
        }
        left -= len;
        out.push_back(path[i + 1]);
    }
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] clipping
// ---------------------------------------------------------------------------

void clipMeshX(Mesh& m, float minX, float maxX) {
    Mesh out;
    out.vertices.reserve(m.vertices.size());
    out.indices.reserve(m.indices.size());
    std::vector<MeshVertex> poly, next;
    auto clipAgainst = [&](float edge, float sign) {
        // Keeps the side where sign * (x - edge) >= 0.
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const MeshVertex& a = poly[i];
            const MeshVertex& b = poly[(i + 1) % poly.size()];
            const float da = sign * (a.pos.x - edge), db = sign * (b.pos.x - edge);
            if (da >= 0) next.push_back(a);
            if ((da >= 0) != (db >= 0)) {
                const float t = da / (da - db);
                next.push_back({a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t});
            }
        }
        poly.swap(next);
    };
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        poly.clear();
        for (size_t k = 0; k < 3; ++k) poly.push_back(m.vertices[static_cast<size_t>(m.indices[i + k])]);
        clipAgainst(minX, 1);
        clipAgainst(maxX, -1);
        if (poly.size() < 3) continue;
        const int first = static_cast<int>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
        for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k) addTriangle(out, first, first + k, first + k + 1);
    }
    m = std::move(out);
}

// ---------------------------------------------------------------------------
// [SECTION] sprites
// ---------------------------------------------------------------------------

void tessellateSprite(Mesh& out, const Sprite& sprite, Rect r, float fillAmount, float pixelsPerUnit) {
    out.clear();
    if (fillAmount <= 0 || r.w <= 0 || r.h <= 0) return;
    const float half = sprite.lineWidth / 2;
    // An outline at least as thick as the shape is the filled shape.
    const bool outline = sprite.outline && sprite.lineWidth > 0 && r.w > sprite.lineWidth && r.h > sprite.lineWidth;
    const Rect inset{r.x + half, r.y + half, r.w - 2 * half, r.h - 2 * half};
    switch (sprite.kind) {
    case Sprite::Kind::Rect:
        if (outline)
            addPolyline(out, roundRectContour(inset, 0, 0), sprite.lineWidth, true);
        else
            addRect(out, r);
        break;
    case Sprite::Kind::RoundRect: {
        const float radius = std::clamp(sprite.radius, 0.f, std::min(r.w, r.h) / 2);
        const int segments = arcSegments(radius * pixelsPerUnit, kPi / 2);
        if (outline)
            addPolyline(out, roundRectContour(inset, std::max(0.f, radius - half), segments), sprite.lineWidth, true);
        else
            addRoundRect(out, r, radius, segments);
        break;
    }
    case Sprite::Kind::Circle: {
        const int segments = arcSegments(std::max(r.w, r.h) / 2 * pixelsPerUnit, 2 * kPi);
        if (outline)
            addPolyline(out, ellipseContour(inset, segments), sprite.lineWidth, true);
        else
            addConvex(out, ellipseContour(r, segments));
        break;
    }
    case Sprite::Kind::Polygon: {
        const std::vector<Vec2> pts = placePoints(r, sprite.points);
        if (sprite.outline)
            addPolyline(out, pts, sprite.lineWidth, true);
        else
            addPolygon(out, pts);
        break;
    }
    case Sprite::Kind::Line: {
        const std::vector<Vec2> pts = placePoints(r, sprite.points);
        if (fillAmount >= 1)
            addPolyline(out, pts, sprite.lineWidth, sprite.closed);
        else
            addPolyline(out, polylinePrefix(pts, sprite.closed, fillAmount), sprite.lineWidth, false);
        return;
    }
    case Sprite::Kind::None:
    case Sprite::Kind::Png:
    case Sprite::Kind::Emoji:
        return;
    }
    if (fillAmount < 1) clipMeshX(out, -std::numeric_limits<float>::infinity(), r.x + r.w * fillAmount);
}

}  // namespace qw
