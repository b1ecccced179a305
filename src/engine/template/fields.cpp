// The value readers of the field tables: one JSON value into one member,
// or what was wrong with it.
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

// Turns JSON values from a template into C++ members through overloads of readValue, chosen by the
// type of the member, each handing back a Status that is true on success and otherwise says what
// was wrong. Numbers funnel through the int and float readers, and the vector, colour and sprite
// readers are built on those. Object references and bindings are only checked for form here, then
// handed to the FieldContext with the address of the member to fill, so that member must stay
// where it is until the context has written it. Asset and template paths must stay inside the
// assets folder.
Status checkAssetPath(const std::string& path) {
    if (path.empty()) return fail("empty asset path");
    // A backslash separates folders on Windows, but the loop below splits at '/' only, so "..\x"
    // would pass it as one harmless name. A NUL would end the path early in any C file call, which
    // would then open something other than what was checked.
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        return fail("asset path \"" + path + "\" holds a character a path may not");
    if (path[0] == '/') return fail("asset path \"" + path + "\" leaves the assets folder (it is absolute)");
    // Walks the path one segment at a time and refuses only a segment that is exactly "..":
    // "a/../b" fails at its second segment, while "a..b" passes. When no '/' is left, min turns
    // npos into the path's length, so the last segment is compared too and start then steps past
    // the end.
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0) return fail("asset path \"" + path + "\" leaves the assets folder");
        start = end + 1;
    }
    return {};
}

// Writes a count with commas for the error messages.
static std::string withThousands(size_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 12345 has
        // five digits, so it falls before index 2 and gives "12,345". The i > 0 test keeps 123456
        // from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Whether a list of `n` items may stand in a template.
static Status checkListLength(size_t n, size_t most = kMaxTemplateList) {
    // The limit is inclusive. Callers ask before they read any item, so an overlong list costs no
    // copying.
    if (n <= most) return {};
    return fail("a list of " + withThousands(n) + " items is longer than the " + withThousands(most) +
           " a template may hold");
}

// JSON prints a whole double with a trailing ".0"; dropping it makes a range read "0 to 1", while
// 0.5 stays as it is.
static std::string shortNumber(double v) {
    std::string s = json(v).dump();
    if (s.size() > 2 && s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
}

// Compares `value` and uses `j` only to quote the number as the template wrote it.
Status checkRange(const json& j, double value, Range range) {
    // Both ends belong to the range. A NaN fails both comparisons and is refused.
    if (value >= range.min && value <= range.max) return {};
    return fail("number " + j.dump() + " is outside " + shortNumber(range.min) + " to " + shortNumber(range.max));
}

Status readValue(const json& j, bool& out, FieldContext&) {
    if (!j.is_boolean()) return fail("expected true or false");
    out = j.get<bool>();
    return {};
}
// Every number a template holds goes through these two, single fields and
// list items alike, so none is cut down to size without a word.
static Status readInt32(const json& j, int& out) {
    // Unsigned values come first because the library also counts them as integers. Read as
    // int64_t, 18446744073709551615 would wrap to -1 and slip through the range test below.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return fail("number " + j.dump() + " is outside the 32-bit range");
        out = static_cast<int>(j.get<uint64_t>());
        return {};
    }
    // A number written with a fraction is stored as floating point, so even 3.0 is refused here.
    if (!j.is_number_integer()) return fail("expected a whole number");
    const auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return fail("number " + j.dump() + " is outside the 32-bit range");
    out = static_cast<int>(v);
    return {};
}
static Status readFloat32(const json& j, float& out) {
    if (!j.is_number()) return fail("expected a number");
    const double v = j.get<double>();
    // Must come before the cast: converting a double beyond FLT_MAX, such as 1e39, to float is
    // undefined.
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return fail("number " + j.dump() + " is outside the float range");
    out = static_cast<float>(v);
    return {};
}
Status readValue(const json& j, int& out, FieldContext&) { return readInt32(j, out); }
Status readValue(const json& j, float& out, FieldContext&) { return readFloat32(j, out); }
// Every text a template holds comes through here, list items too.
static Status readText(const json& j, std::string& out) {
    if (!j.is_string()) return fail("expected a text");
    // Taken by reference so that the length is checked before the text is copied. The size counts
    // UTF-8 bytes, not characters.
    const auto& text = j.get_ref<const std::string&>();
    if (text.size() > kMaxTemplateText)
        return fail("a text of " + withThousands(text.size()) + " bytes is longer than the " +
               withThousands(kMaxTemplateText) + " a template may hold");
    out = text;
    return {};
}
Status readValue(const json& j, std::string& out, FieldContext&) { return readText(j, out); }
// Fills `n` floats from a list of exactly that length, or from one number repeated: 2 read as a
// Vec2 gives (2, 2). A failure part way leaves the earlier items written, which is why callers
// pass a local array and assign their member only on success.
static Status readFloats(const json& j, float* out, size_t n) {
    if (j.is_number() && n > 0) {
        float v = 0;
        if (auto e = readFloat32(j, v); !e) return e;
        for (size_t i = 0; i < n; ++i) out[i] = v;
        return {};
    }
    if (!j.is_array() || j.size() != n) return fail("expected " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return fail("expected " + std::to_string(n) + " numbers");
        if (auto e = readFloat32(j[i], out[i]); !e) return e;
    }
    return {};
}
Status readValue(const json& j, Vec2& out, FieldContext&) {
    float v[2];
    if (auto e = readFloats(j, v, 2); !e) return e;
    out = {v[0], v[1]};
    return {};
}
Status readValue(const json& j, Vec3& out, FieldContext&) {
    float v[3];
    if (auto e = readFloats(j, v, 3); !e) return e;
    out = {v[0], v[1], v[2]};
    return {};
}
Status readValue(const json& j, Color& out, FieldContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The digits are checked before any conversion because std::stoi throws on text without a
        // number and accepts signs and spaces.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16); };
            // Each pair of digits is one channel: "#FF8000" gives 255, 128, 0, and alpha 255
            // because the short form has none.
            out = Color::rgba8(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 255);
            return {};
        }
        return fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    float v[4];
    // Three numbers are a colour without alpha, which becomes opaque.
    if (j.is_array() && j.size() == 3) {
        if (auto e = readFloats(j, v, 3); !e) return e;
        v[3] = 1;
    } else if (auto e = readFloats(j, v, 4); !e) {
        return fail("expected a colour \"#RRGGBB\" or four numbers 0..1");
    }
    out = {v[0], v[1], v[2], v[3]};
    return {};
}
Status readValue(const json& j, ObjectId& out, FieldContext& ctx) {
    // Null is the way to write "no object"; it clears the handle at once and defers nothing.
    if (j.is_null()) {
        out = {};
        return {};
    }
    if (!j.is_string()) return fail("expected an object path");
    ctx.deferObject(j.get<std::string>(), &out);
    return {};
}
Status readValue(const json& j, std::vector<ObjectId>& out, FieldContext& ctx) {
    if (!j.is_array()) return fail("expected a list of object paths");
    if (auto e = checkListLength(j.size()); !e) return e;
    // Paths are gathered first and deferred together, so a bad item in the middle leaves nothing
    // registered with the context.
    std::vector<std::string> paths;
    for (auto& e : j) {
        if (!e.is_string()) return fail("expected a list of object paths");
        std::string path;
        if (auto err = readText(e, path); !err) return err;
        paths.push_back(std::move(path));
    }
    ctx.deferObjectList(paths, &out);
    return {};
}
Status readValue(const json& j, std::vector<int>& out, FieldContext&) {
    if (!j.is_array()) return fail("expected a list of whole numbers");
    if (auto e = checkListLength(j.size()); !e) return e;
    // The list replaces what the member held. If a later item fails, the items before it stay in
    // `out`.
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number_integer()) return fail("expected a list of whole numbers");
        int v = 0;
        // Items are counted from 1 in messages, so a failure at index 1 reads "item 2: ".
        if (auto e = readInt32(j[i], v); !e) return e.within("item " + std::to_string(i + 1) + ": ");
        out.push_back(v);
    }
    return {};
}
Status readValue(const json& j, std::vector<std::string>& out, FieldContext&) {
    if (!j.is_array()) return fail("expected a list of texts");
    if (auto e = checkListLength(j.size()); !e) return e;
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_string()) return fail("expected a list of texts");
        std::string text;
        if (auto e = readText(j[i], text); !e) return e.within("item " + std::to_string(i + 1) + ": ");
        out.push_back(std::move(text));
    }
    return {};
}
Status readValue(const json& j, Sprite& out, FieldContext& ctx) {
    if (j.is_string()) {  // shorthand: a shape name
        // Wraps the name as {"shape": name} and reads that, so the shorthand obeys the same rules
        // as the full form: "circle" works, but "png" alone fails below for want of a file.
        json o = {{"shape", j}};
        return readValue(o, out, ctx);
    }
    if (!j.is_object()) return fail("expected a sprite object");
    // Built in a local and moved to `out` at the very end, so a failed read leaves the member
    // untouched. Without a "shape" key the kind stays Rect, the default of Sprite.
    Sprite s;
    static const std::pair<const char*, Sprite::Kind> kinds[] = {
        {"none", Sprite::Kind::None},         {"rect", Sprite::Kind::Rect},     {"roundrect", Sprite::Kind::RoundRect},
        {"circle", Sprite::Kind::Circle},     {"polygon", Sprite::Kind::Polygon}, {"line", Sprite::Kind::Line},
        {"png", Sprite::Kind::Png},           {"emoji", Sprite::Kind::Emoji}};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        Status err;
        if (k == "shape") {
            if (!v.is_string()) return fail("sprite shape: expected a text");
            bool found = false;
            for (auto& [n, kind] : kinds)
                if (v.get<std::string>() == n) {
                    s.kind = kind;
                    found = true;
                }
            if (!found) return fail("sprite shape: unknown shape \"" + v.get<std::string>() + "\"");
        } else if (k == "radius") err = readValue(v, s.radius, ctx);
        else if (k == "lineWidth") err = readValue(v, s.lineWidth, ctx);
        else if (k == "outline") err = readValue(v, s.outline, ctx);
        else if (k == "closed") err = readValue(v, s.closed, ctx);
        else if (k == "file") {
            err = readValue(v, s.file, ctx);
            // A true `err` means the text was read well; only then is there a path to check.
            if (err) err = checkAssetPath(s.file);
        }
        else if (k == "emoji") err = readValue(v, s.emoji, ctx);
        else if (k == "points") {
            if (!v.is_array()) return fail("sprite points: expected a list of [x, y]");
            // Points have a limit of their own in place of the general list limit.
            if (auto e = checkListLength(v.size(), kMaxSpritePoints); !e) return e.within("sprite points: ");
            for (auto& p : v) {
                Vec2 q;
                if (auto e = readValue(p, q, ctx); !e) return e.within("sprite points: ");
                s.points.push_back(q);
            }
        } else
            return fail("sprite: unknown key \"" + k + "\"");
        if (!err) return err.within("sprite " + k + ": ");
    }
    // What a shape needs can be judged only after all keys are read, since "emoji", "file" or
    // "points" may be visited before "shape".
    if (s.kind == Sprite::Kind::Emoji && s.emoji.empty()) return fail("emoji sprite without \"emoji\"");
    if (s.kind == Sprite::Kind::Png && s.file.empty()) return fail("png sprite without \"file\"");
    if ((s.kind == Sprite::Kind::Polygon && s.points.size() < 3) || (s.kind == Sprite::Kind::Line && s.points.size() < 2))
        return fail("sprite needs more points");
    out = std::move(s);
    return {};
}
Status readValue(const json& j, TemplateRef& out, FieldContext& ctx) {
    if (!j.is_string()) return fail("expected a template path");
    std::string path;
    if (auto e = readText(j, path); !e) return e;
    // Checked before the context is asked, so it never looks up a path outside the assets folder.
    if (auto e = checkAssetPath(path); !e) return e;
    if (!ctx.templateExists(path)) return fail("no template \"" + path + "\"");
    out.path = std::move(path);
    return {};
}
Status readValue(const json& j, std::vector<Binding>& out, FieldContext& ctx) {
    if (!j.is_array()) return fail("expected a list of bindings");
    if (auto e = checkListLength(j.size()); !e) return e;
    for (auto& b : j)
        if (!b.is_object() || !b.contains("method") || !b["method"].is_string())
            return fail("each binding needs \"method\" (and \"target\", \"arg\")");
    ctx.deferBindings(j, &out);
    return {};
}
// Yields the bare name only; matching it to an enum value is left to the caller.
Status readEnumName(const json& j, std::string& name) {
    if (!j.is_string()) return fail("expected a text");
    name = j.get<std::string>();
    return {};
}

}  // namespace qw
