// The value readers of the field tables: one JSON value into one member,
// "" or what was wrong with it.
#include "engine/template/fields.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/binding.h"
#include "engine/sprite.h"

namespace qw {

using nlohmann::json;

std::string assetPathProblem(const std::string& path) {
    if (path.empty()) return "empty asset path";
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        return "asset path \"" + path + "\" holds a character a path may not";
    if (path[0] == '/') return "asset path \"" + path + "\" leaves the assets folder (it is absolute)";
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0) return "asset path \"" + path + "\" leaves the assets folder";
        start = end + 1;
    }
    return "";
}

static std::string withThousands(size_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// "" when a list of `n` items may stand in a template, else why not.
static std::string listProblem(size_t n, size_t most = kMaxTemplateList) {
    if (n <= most) return "";
    return "a list of " + withThousands(n) + " items is longer than the " + withThousands(most) +
           " a template may hold";
}

static std::string shortNumber(double v) {
    std::string s = json(v).dump();
    if (s.size() > 2 && s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
}

std::string rangeProblem(const json& j, double value, Range range) {
    if (value >= range.min && value <= range.max) return "";
    return "number " + j.dump() + " is outside " + shortNumber(range.min) + " to " + shortNumber(range.max);
}

std::string readValue(const json& j, bool& out, FieldContext&) {
    if (!j.is_boolean()) return "expected true or false";
    out = j.get<bool>();
    return "";
}
// Every number a template holds goes through these two, single fields and
// list items alike, so none is cut down to size without a word.
static std::string readInt32(const json& j, int& out) {
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return "number " + j.dump() + " is outside the 32-bit range";
        out = static_cast<int>(j.get<uint64_t>());
        return "";
    }
    if (!j.is_number_integer()) return "expected a whole number";
    const auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return "number " + j.dump() + " is outside the 32-bit range";
    out = static_cast<int>(v);
    return "";
}
static std::string readFloat32(const json& j, float& out) {
    if (!j.is_number()) return "expected a number";
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return "number " + j.dump() + " is outside the float range";
    out = static_cast<float>(v);
    return "";
}
std::string readValue(const json& j, int& out, FieldContext&) { return readInt32(j, out); }
std::string readValue(const json& j, float& out, FieldContext&) { return readFloat32(j, out); }
// Every text a template holds comes through here, list items too.
static std::string readText(const json& j, std::string& out) {
    if (!j.is_string()) return "expected a text";
    const auto& text = j.get_ref<const std::string&>();
    if (text.size() > kMaxTemplateText)
        return "a text of " + withThousands(text.size()) + " bytes is longer than the " +
               withThousands(kMaxTemplateText) + " a template may hold";
    out = text;
    return "";
}
std::string readValue(const json& j, std::string& out, FieldContext&) { return readText(j, out); }
static std::string readFloats(const json& j, float* out, size_t n) {
    if (j.is_number() && n > 0) {
        float v = 0;
        if (auto e = readFloat32(j, v); !e.empty()) return e;
        for (size_t i = 0; i < n; ++i) out[i] = v;
        return "";
    }
    if (!j.is_array() || j.size() != n) return "expected " + std::to_string(n) + " numbers";
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return "expected " + std::to_string(n) + " numbers";
        if (auto e = readFloat32(j[i], out[i]); !e.empty()) return e;
    }
    return "";
}
std::string readValue(const json& j, Vec2& out, FieldContext&) {
    float v[2];
    if (auto e = readFloats(j, v, 2); !e.empty()) return e;
    out = {v[0], v[1]};
    return "";
}
std::string readValue(const json& j, Vec3& out, FieldContext&) {
    float v[3];
    if (auto e = readFloats(j, v, 3); !e.empty()) return e;
    out = {v[0], v[1], v[2]};
    return "";
}
std::string readValue(const json& j, Color& out, FieldContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16); };
            out = Color::rgba8(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 255);
            return "";
        }
        return "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    }
    float v[4];
    if (j.is_array() && j.size() == 3) {
        if (auto e = readFloats(j, v, 3); !e.empty()) return e;
        v[3] = 1;
    } else if (auto e = readFloats(j, v, 4); !e.empty()) {
        return "expected a colour \"#RRGGBB\" or four numbers 0..1";
    }
    out = {v[0], v[1], v[2], v[3]};
    return "";
}
std::string readValue(const json& j, ObjectId& out, FieldContext& ctx) {
    if (j.is_null()) {
        out = {};
        return "";
    }
    if (!j.is_string()) return "expected an object path";
    ctx.deferObject(j.get<std::string>(), &out);
    return "";
}
std::string readValue(const json& j, std::vector<ObjectId>& out, FieldContext& ctx) {
    if (!j.is_array()) return "expected a list of object paths";
    if (auto e = listProblem(j.size()); !e.empty()) return e;
    std::vector<std::string> paths;
    for (auto& e : j) {
        if (!e.is_string()) return "expected a list of object paths";
        std::string path;
        if (auto err = readText(e, path); !err.empty()) return err;
        paths.push_back(std::move(path));
    }
    ctx.deferObjectList(paths, &out);
    return "";
}
std::string readValue(const json& j, std::vector<int>& out, FieldContext&) {
    if (!j.is_array()) return "expected a list of whole numbers";
    if (auto e = listProblem(j.size()); !e.empty()) return e;
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number_integer()) return "expected a list of whole numbers";
        int v = 0;
        if (auto e = readInt32(j[i], v); !e.empty()) return "item " + std::to_string(i + 1) + ": " + e;
        out.push_back(v);
    }
    return "";
}
std::string readValue(const json& j, std::vector<std::string>& out, FieldContext&) {
    if (!j.is_array()) return "expected a list of texts";
    if (auto e = listProblem(j.size()); !e.empty()) return e;
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string()) return "expected a list of texts";
        std::string text;
        if (auto e = readText(j[i], text); !e.empty()) return "item " + std::to_string(i + 1) + ": " + e;
        out.push_back(std::move(text));
    }
    return "";
}
std::string readValue(const json& j, Sprite& out, FieldContext& ctx) {
    if (j.is_string()) {  // shorthand: a shape name
        json o = {{"shape", j}};
        return readValue(o, out, ctx);
    }
    if (!j.is_object()) return "expected a sprite object";
    Sprite s;
    static const std::pair<const char*, Sprite::Kind> kinds[] = {
        {"none", Sprite::Kind::None},         {"rect", Sprite::Kind::Rect},     {"roundrect", Sprite::Kind::RoundRect},
        {"circle", Sprite::Kind::Circle},     {"polygon", Sprite::Kind::Polygon}, {"line", Sprite::Kind::Line},
        {"png", Sprite::Kind::Png},           {"emoji", Sprite::Kind::Emoji}};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        std::string err;
        if (k == "shape") {
            if (!v.is_string()) return "sprite shape: expected a text";
            bool found = false;
            for (auto& [n, kind] : kinds)
                if (v.get<std::string>() == n) {
                    s.kind = kind;
                    found = true;
                }
            if (!found) return "sprite shape: unknown shape \"" + v.get<std::string>() + "\"";
        } else if (k == "radius") err = readValue(v, s.radius, ctx);
        else if (k == "lineWidth") err = readValue(v, s.lineWidth, ctx);
        else if (k == "outline") err = readValue(v, s.outline, ctx);
        else if (k == "closed") err = readValue(v, s.closed, ctx);
        else if (k == "file") {
            err = readValue(v, s.file, ctx);
            if (err.empty()) err = assetPathProblem(s.file);
        }
        else if (k == "emoji") err = readValue(v, s.emoji, ctx);
        else if (k == "points") {
            if (!v.is_array()) return "sprite points: expected a list of [x, y]";
            if (auto e = listProblem(v.size(), kMaxSpritePoints); !e.empty()) return "sprite points: " + e;
            for (auto& p : v) {
                Vec2 q;
                if (auto e = readValue(p, q, ctx); !e.empty()) return "sprite points: " + e;
                s.points.push_back(q);
            }
        } else
            return "sprite: unknown key \"" + k + "\"";
        if (!err.empty()) return "sprite " + k + ": " + err;
    }
    if (s.kind == Sprite::Kind::Emoji && s.emoji.empty()) return "emoji sprite without \"emoji\"";
    if (s.kind == Sprite::Kind::Png && s.file.empty()) return "png sprite without \"file\"";
    if ((s.kind == Sprite::Kind::Polygon && s.points.size() < 3) || (s.kind == Sprite::Kind::Line && s.points.size() < 2))
        return "sprite needs more points";
    out = std::move(s);
    return "";
}
std::string readValue(const json& j, TemplateRef& out, FieldContext& ctx) {
    if (!j.is_string()) return "expected a template path";
    std::string path;
    if (auto e = readText(j, path); !e.empty()) return e;
    if (auto e = assetPathProblem(path); !e.empty()) return e;
    if (!ctx.templateExists(path)) return "no template \"" + path + "\"";
    out.path = std::move(path);
    return "";
}
std::string readValue(const json& j, std::vector<Binding>& out, FieldContext& ctx) {
    if (!j.is_array()) return "expected a list of bindings";
    if (auto e = listProblem(j.size()); !e.empty()) return e;
    for (auto& b : j)
        if (!b.is_object() || !b.contains("method") || !b["method"].is_string())
            return "each binding needs \"method\" (and \"target\", \"arg\")";
    ctx.deferBindings(j, &out);
    return "";
}
std::string readEnumName(const json& j, std::string& name) {
    if (!j.is_string()) return "expected a text";
    name = j.get<std::string>();
    return "";
}

}  // namespace qw
