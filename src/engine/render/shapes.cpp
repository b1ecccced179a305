// [SECTION] areas and helpers   [SECTION] filled shapes   [SECTION] strokes
// [SECTION] clipping            [SECTION] sprites
#include "engine/render/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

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

int addVertex(Mesh& m, Vec2 p, Vec2 uv = {}, float alpha = 1) {
    m.vertices.push_back({p, uv, alpha});
    return static_cast<int>(m.vertices.size()) - 1;
}

int addFaded(Mesh& m, Vec2 p, float alpha) { return addVertex(m, p, {}, alpha); }

void addQuad(Mesh& m, int a, int b, int c, int d) {
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

// A band from the edge a0-a1 (alpha `inner`) out to the edge b0-b1 (alpha `outer`).
void addBand(Mesh& m, Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1, float inner, float outer) {
    addQuad(m, addFaded(m, a0, inner), addFaded(m, a1, inner), addFaded(m, b1, outer), addFaded(m, b0, outer));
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

float meshCoverage(const Mesh& m) {
    float sum = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[static_cast<size_t>(m.indices[i])];
        const MeshVertex& b = m.vertices[static_cast<size_t>(m.indices[i + 1])];
        const MeshVertex& c = m.vertices[static_cast<size_t>(m.indices[i + 2])];
        sum += std::fabs(cross(a.pos, b.pos, c.pos)) * 0.5f * (a.alpha + b.alpha + c.alpha) / 3;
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

int arcSegments(float radiusPx, float radians, float tolerancePx) {
    if (radiusPx <= tolerancePx || radians <= 0 || tolerancePx <= 0) return 2;
    const float step = 2.f * std::acos(1.f - tolerancePx / radiusPx);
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

// Where the straight sides of a round rectangle start and end: every piece
// and every point on a corner's ends is made from these very numbers, so
// that pieces and feather meet exactly, whatever turn then maps them.
struct RoundRectGrid {
    float xs[4], ys[4];
    RoundRectGrid(Rect r, float radius)
        : xs{r.x, r.x + radius, r.x + r.w - radius, r.x + r.w}, ys{r.y, r.y + radius, r.y + r.h - radius, r.y + r.h} {}
};

std::vector<Vec2> roundRectContour(Rect r, float radius, int cornerSegments) {
    radius = std::clamp(radius, 0.f, std::min(std::fabs(r.w), std::fabs(r.h)) / 2);
    if (radius <= 0 || cornerSegments < 1)
        return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    const RoundRectGrid g(r, radius);
    const Vec2 centres[4] = {{g.xs[2], g.ys[1]}, {g.xs[2], g.ys[2]}, {g.xs[1], g.ys[2]}, {g.xs[1], g.ys[1]}};
    // Each corner's first and last points, counter-clockwise from the bottom right.
    const Vec2 ends[4][2] = {{{g.xs[2], g.ys[0]}, {g.xs[3], g.ys[1]}},
                             {{g.xs[3], g.ys[2]}, {g.xs[2], g.ys[3]}},
                             {{g.xs[1], g.ys[3]}, {g.xs[0], g.ys[2]}},
                             {{g.xs[0], g.ys[1]}, {g.xs[1], g.ys[0]}}};
    std::vector<Vec2> out;
    out.reserve(static_cast<size_t>(4 * (cornerSegments + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -kPi / 2 + corner * (kPi / 2);
        out.push_back(ends[corner][0]);
        for (int i = 1; i < cornerSegments; ++i) {
            const float a = start + (kPi / 2) * i / cornerSegments;
            out.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
        out.push_back(ends[corner][1]);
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

// A zigzag between the two chains from the first point, not a fan: the
// software rasteriser walks each triangle's bounding box, and a fan's long
// thin spokes have boxes far larger than they are; the zigzag's bands add up
// to about twice the shape's own box.
void addConvex(Mesh& out, std::span<const Vec2> contour) {
    if (contour.size() < 3) return;
    const int first = static_cast<int>(out.vertices.size());
    for (Vec2 p : contour) addVertex(out, p);
    const int n = static_cast<int>(contour.size());
    int lo = 0, hi = n - 1;
    bool forward = true;
    while (hi - lo >= 2) {
        if (forward) {
            addTriangle(out, first + lo, first + lo + 1, first + hi);
            ++lo;
        } else {
            addTriangle(out, first + lo, first + hi - 1, first + hi);
            --hi;
        }
        forward = !forward;
    }
}

// Nine cells: the middle and the four sides as rectangles, the corners as
// fans. No cell's edge ends part way along another's, so the pieces meet
// without seams even when turned off the pixel grid.
void addRoundRect(Mesh& out, Rect r, float radius, int cornerSegments) {
    radius = std::clamp(radius, 0.f, std::min(r.w, r.h) / 2);
    if (radius <= 0 || cornerSegments < 1) {
        addRect(out, r);
        return;
    }
    const RoundRectGrid g(r, radius);
    auto cell = [&](int i, int j) {
        if (g.xs[i + 1] <= g.xs[i] || g.ys[j + 1] <= g.ys[j]) return;
        // As addRect lays them out, from the grid's own numbers.
        const int tl = addVertex(out, {g.xs[i], g.ys[j + 1]}, {0, 0});
        const int tr = addVertex(out, {g.xs[i + 1], g.ys[j + 1]}, {1, 0});
        const int br = addVertex(out, {g.xs[i + 1], g.ys[j]}, {1, 1});
        const int bl = addVertex(out, {g.xs[i], g.ys[j]}, {0, 1});
        addTriangle(out, tl, tr, br);
        addTriangle(out, tl, br, bl);
    };
    for (auto [i, j] : {std::pair{1, 0}, {1, 1}, {1, 2}, {0, 1}, {2, 1}}) cell(i, j);
    const std::vector<Vec2> contour = roundRectContour(r, radius, cornerSegments);
    const Vec2 centres[4] = {{g.xs[2], g.ys[1]}, {g.xs[2], g.ys[2]}, {g.xs[1], g.ys[2]}, {g.xs[1], g.ys[1]}};
    const size_t perCorner = static_cast<size_t>(cornerSegments) + 1;
    for (size_t corner = 0; corner < 4; ++corner) {
        const int c = addVertex(out, centres[corner]);
        for (size_t i = 0; i < perCorner; ++i) {
            addVertex(out, contour[corner * perCorner + i]);
            if (i > 0) addTriangle(out, c, c + static_cast<int>(i), c + static_cast<int>(i) + 1);
        }
    }
}

// Pitfalls: the outward side depends on the winding, and at a spike the mitre
// would reach far out, so it is held to a few widths. Upright edges along the
// axes become upright strips at half alpha: the software renderer puts both
// edges of the ring on whole pixels, so the interpolated fade would give every
// pixel of such a strip half alpha anyway, and a strip it fills as a rectangle
// instead of rasterising two slivers.
void addFeather(Mesh& out, std::span<const Vec2> contour, float pixel, float overlap, bool upright) {
    const std::vector<Vec2> pts = withoutRepeats(contour);
    const size_t n = pts.size();
    if (n < 3 || pixel <= 0) return;
    const float width = pixel * kSlantedFeather;
    constexpr float kMitreMax = 4;
    const float side = signedArea(pts) >= 0 ? 1.f : -1.f;
    auto outwardOf = [&](size_t i) {
        const Vec2 d = normalized(pts[(i + 1) % n] - pts[i]);
        return Vec2{d.y, -d.x} * side;
    };
    auto strip = [&](size_t i) {
        if (!upright) return false;
        const Vec2 d = pts[(i + 1) % n] - pts[i];
        return std::fabs(d.x) < 1e-4f || std::fabs(d.y) < 1e-4f;
    };
    auto addFlat = [&](Vec2 a, Vec2 b, float alpha) {
        addRect(out, {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
        for (size_t k = out.vertices.size() - 4; k < out.vertices.size(); ++k) out.vertices[k].alpha = alpha;
    };
    const int first = static_cast<int>(out.vertices.size());
    std::vector<Vec2> far(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 before = outwardOf((i + n - 1) % n), after = outwardOf(i);
        const Vec2 sum = before + after;
        const float len = sum.length();
        const Vec2 dir = len > 1e-4f ? sum * (1.f / len) : after;
        const float stretch = std::min(kMitreMax, 1.f / std::max(dot(dir, after), 1.f / kMitreMax));
        far[i] = pts[i] + dir * (width * stretch);
        addFaded(out, pts[i] - dir * (overlap * stretch), 1);
        addFaded(out, far[i], 0);
    }
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        if (!strip(i)) {
            const int a = first + 2 * static_cast<int>(i), b = first + 2 * static_cast<int>(j);
            addQuad(out, a, b, b + 1, a + 1);
            continue;
        }
        addFlat(pts[i], pts[j] + outwardOf(i) * pixel, 0.5f);
    }
    // Where a strip meets its neighbour: a quarter-covered pixel at an
    // outward right angle, a thin wedge beside a mitred edge.
    for (size_t i = 0; i < n; ++i) {
        const size_t h = (i + n - 1) % n;
        const bool in = strip(h), out_ = strip(i);
        if (!in && !out_) continue;
        const Vec2 nb = outwardOf(h), na = outwardOf(i);
        if (in && out_) {
            if (cross({0, 0}, nb, na) * side > 1e-3f) addFlat(pts[i], pts[i] + (nb + na) * pixel, 0.25f);
            continue;
        }
        const Vec2 edge = pts[i] + (in ? nb : na) * pixel;
        addTriangle(out, addFaded(out, pts[i], 1), addFaded(out, edge, 0), addFaded(out, far[i], 0));
    }
}

std::vector<Vec2> cutLongEdges(std::span<const Vec2> points, bool closed, float maxPiece, bool upright) {
    std::vector<Vec2> out;
    if (maxPiece <= 0 || points.size() < 2) return {points.begin(), points.end()};
    const size_t edges = closed ? points.size() : points.size() - 1;
    out.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        out.push_back(points[i]);
        if (i >= edges) continue;
        const Vec2 a = points[i], d = points[(i + 1) % points.size()] - a;
        const bool alongAxis = std::fabs(d.x) < 1e-4f || std::fabs(d.y) < 1e-4f;
        if (upright && alongAxis) continue;
        const int pieces = static_cast<int>(std::ceil(d.length() / maxPiece));
        for (int k = 1; k < std::min(pieces, 256); ++k) out.push_back(a + d * (static_cast<float>(k) / pieces));
    }
    return out;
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

void addPolyline(Mesh& out, std::span<const Vec2> input, float width, bool closed, float feather) {
    const std::vector<Vec2> pts = withoutRepeats(input);
    const size_t n = pts.size();
    if (n < 2 || width <= 0) return;
    if (n < 3) closed = false;
    // The fade straddles the stroke's edge: the solid core is one feather
    // narrower, and a stroke thinner than a feather is a fainter fade alone,
    // so that the colour laid down always matches the width.
    const float fade = std::max(0.f, feather);
    const float half = fade > 0 ? std::max(0.f, width - fade) / 2 : width / 2;
    const float core = fade > 0 && width < fade ? width / fade : 1.f;
    const float outer = half + fade;
    // Below this cosine of half the turn the mitre would exceed twice the half width.
    constexpr float kMitreLimit = 0.5f;

    auto dirAt = [&](size_t i) { return normalized(pts[(i + 1) % n] - pts[i]); };
    struct Corner {
        Vec2 p, nin, nout, mitre;
        float cosHalf = 1;
        bool end = false, bevel = false, left = false;
    };
    struct Join {
        Vec2 inL, inR, outL, outR;
    };
    std::vector<Corner> corners(n);
    for (size_t i = 0; i < n; ++i) {
        Corner& c = corners[i];
        c.p = pts[i];
        c.end = !closed && (i == 0 || i == n - 1);
        if (c.end) {
            c.nin = c.nout = leftNormal(dirAt(i == 0 ? 0 : n - 2));
            continue;
        }
        const Vec2 din = dirAt((i + n - 1) % n), dout = dirAt(i);
        c.nin = leftNormal(din);
        c.nout = leftNormal(dout);
        const Vec2 sum = c.nin + c.nout;
        const float sumLength = sum.length();
        c.mitre = sumLength > 1e-4f ? sum * (1.f / sumLength) : Vec2{};
        c.cosHalf = dot(c.mitre, c.nin);
        c.bevel = !(sumLength > 1e-4f && c.cosHalf >= kMitreLimit);
        c.left = cross({0, 0}, din, dout) > 0;
    }
    // The four corners of a join at distance d from the centre line.
    auto joinAt = [&](const Corner& c, float d) -> Join {
        if (!c.end && !c.bevel) {
            const Vec2 off = c.mitre * (d / c.cosHalf);
            return {c.p + off, c.p - off, c.p + off, c.p - off};
        }
        return {c.p + c.nin * d, c.p - c.nin * d, c.p + c.nout * d, c.p - c.nout * d};
    };

    for (const Corner& c : corners) {
        if (!c.bevel) continue;
        // Turning left the gap opens on the right, and the other way round.
        const Join in = joinAt(c, half), far = joinAt(c, outer);
        const Vec2 a = c.left ? in.inR : in.inL, b = c.left ? in.outR : in.outL;
        if (half > 0) addTriangle(out, addFaded(out, c.p, core), addFaded(out, a, core), addFaded(out, b, core));
        if (fade > 0) addBand(out, a, b, c.left ? far.inR : far.inL, c.left ? far.outR : far.outL, core, 0);
    }
    const size_t segments = closed ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        const Corner& ca = corners[s];
        const Corner& cb = corners[(s + 1) % n];
        const Join a = joinAt(ca, half), b = joinAt(cb, half);
        if (half > 0) addBand(out, a.outL, b.inL, a.outR, b.inR, core, core);
        if (fade <= 0) continue;
        const Join fa = joinAt(ca, outer), fb = joinAt(cb, outer);
        addBand(out, a.outL, b.inL, fa.outL, fb.inL, core, 0);
        addBand(out, a.outR, b.inR, fa.outR, fb.inR, core, 0);
    }
    if (fade <= 0 || closed) return;
    // Flat ends fade out over the feather too.
    for (size_t i : {size_t{0}, n - 1}) {
        const Corner& c = corners[i];
        const Vec2 along = i == 0 ? normalized(pts[0] - pts[1]) * fade : normalized(pts[n - 1] - pts[n - 2]) * fade;
        const Join in = joinAt(c, half), far = joinAt(c, outer);
        const Vec2 row[4] = {far.inL, in.inL, in.inR, far.inR};
        const float alpha[4] = {0, core, core, 0};
        int edge[4], beyond[4];
        for (int k = 0; k < 4; ++k) {
            edge[k] = addFaded(out, row[k], alpha[k]);
            beyond[k] = addFaded(out, row[k] + along, 0);
        }
        for (int k = 0; k < 3; ++k) addQuad(out, edge[k], edge[k + 1], beyond[k + 1], beyond[k]);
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
                next.push_back({a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t, a.alpha + (b.alpha - a.alpha) * t});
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

void tessellateSprite(Mesh& out, const Sprite& sprite, Rect r, float fillAmount, float pixelsPerUnit,
                      EdgeStyle edges) {
    out.clear();
    if (fillAmount <= 0 || r.w <= 0 || r.h <= 0) return;
    const float half = sprite.lineWidth / 2;
    const float feather = edges.feather;
    // A fading edge hides a chord's stray of half a pixel, and every segment
    // saved is two slivers of feather fewer.
    const float tolerancePx = feather > 0 ? 0.5f : 0.25f;
    // An outline at least as thick as the shape is the filled shape.
    const bool outline = sprite.outline && sprite.lineWidth > 0 && r.w > sprite.lineWidth && r.h > sprite.lineWidth;
    const Rect inset{r.x + half, r.y + half, r.w - 2 * half, r.h - 2 * half};
    // SDL's software rasteriser walks every pixel of a triangle's bounding
    // box, so a sliver along a long slanted edge would cost as much as a
    // filled square: such edges are cut short for the feather.
    auto cut = [&](std::span<const Vec2> pts, bool closed) {
        return feather > 0 ? cutLongEdges(pts, closed, edges.maxPiece, edges.upright)
                           : std::vector<Vec2>(pts.begin(), pts.end());
    };
    auto stroke = [&](std::span<const Vec2> pts, bool closed) {
        addPolyline(out, cut(pts, closed), sprite.lineWidth, closed, feather * kSlantedFeather);
    };
    auto fringe = [&](std::span<const Vec2> contour) {
        if (feather <= 0) return;
        const std::vector<Vec2> ring = cut(contour, true);
        // Points the fill lacks cannot meet its edge on whole pixels, so an
        // opaque ring then reaches over the fill rather than leave pinholes.
        const bool cutUp = ring.size() != contour.size();
        addFeather(out, ring, feather, cutUp && !edges.translucent ? feather / 2 : 0, edges.upright);
    };
    switch (sprite.kind) {
    case Sprite::Kind::Rect:
        if (outline) {
            stroke(roundRectContour(inset, 0, 0), true);
        } else {
            addRect(out, r);
            fringe(roundRectContour(r, 0, 0));
        }
        break;
    case Sprite::Kind::RoundRect: {
        const float radius = std::clamp(sprite.radius, 0.f, std::min(r.w, r.h) / 2);
        const int segments = arcSegments(radius * pixelsPerUnit, kPi / 2, tolerancePx);
        if (outline) {
            stroke(roundRectContour(inset, std::max(0.f, radius - half), segments), true);
            break;
        }
        addRoundRect(out, r, radius, segments);
        fringe(roundRectContour(r, radius, segments));
        break;
    }
    case Sprite::Kind::Circle: {
        const int segments = arcSegments(std::max(r.w, r.h) / 2 * pixelsPerUnit, 2 * kPi, tolerancePx);
        if (outline) {
            stroke(ellipseContour(inset, segments), true);
        } else {
            const std::vector<Vec2> contour = ellipseContour(r, segments);
            addConvex(out, contour);
            fringe(contour);
        }
        break;
    }
    case Sprite::Kind::Polygon: {
        const std::vector<Vec2> pts = placePoints(r, sprite.points);
        if (sprite.outline)
            stroke(pts, true);
        else if (addPolygon(out, pts))
            fringe(pts);
        break;
    }
    case Sprite::Kind::Line: {
        const std::vector<Vec2> pts = placePoints(r, sprite.points);
        if (fillAmount >= 1)
            stroke(pts, sprite.closed);
        else
            stroke(polylinePrefix(pts, sprite.closed, fillAmount), false);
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
