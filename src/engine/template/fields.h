// Field tables: how a component's public fields are read from a JSON template.
// Each class lists its fields once (field("Name", &T::member)); the member's
// type decides how the JSON value is read. References to objects are paths
// resolved once the whole template exists; bindings are checked against the
// target's method table.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/status.h"

namespace qw {

struct Sprite;
struct Binding;
class GameObject;

// A resource path of an object template ("PREFABS/RightIndication").
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
};

// What a field parser may ask of the loader.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // Resolve an object path once every object of the template exists.
    virtual void deferObject(const std::string& path, ObjectId* out) = 0;
    virtual void deferObjectList(const std::vector<std::string>& paths, std::vector<ObjectId>* out) = 0;
    virtual void deferBindings(const nlohmann::json& value, std::vector<Binding>* out) = 0;
    virtual bool templateExists(const std::string& path) const = 0;
};

using FieldParser = std::function<Status(Component&, const nlohmann::json&, FieldContext&)>;

struct FieldEntry {
    std::string_view name;
    FieldParser parse;  // fails with what was wrong with the value
};

class FieldTable {
public:
    FieldTable() = default;
    FieldTable(std::vector<FieldEntry> entries, const FieldTable* base = nullptr)
        : entries_(std::move(entries)), base_(base) {}
    const FieldEntry* find(std::string_view name) const {
        for (const auto& e : entries_)
            if (e.name == name) return &e;
        return base_ ? base_->find(name) : nullptr;
    }

private:
    std::vector<FieldEntry> entries_;
    const FieldTable* base_ = nullptr;
};

// The most a template may ask for. Beyond these a template is a mistake (or
// an attack): a text or a shape that large would stall every frame drawn, a
// list that long every frame that walks it. What the game's own templates
// hold is far below each.
inline constexpr size_t kMaxTemplateText = 4096;  // bytes of one text
inline constexpr size_t kMaxTemplateList = 1024;  // items of one list
inline constexpr size_t kMaxSpritePoints = 128;   // points of one polygon or line

// A number field that must lie between two values, both included.
struct Range {
    double min, max;
};

// Whether an assets-relative path stays inside the assets folder.
Status checkAssetPath(const std::string& path);

// Readers for each supported member type.

Status readValue(const nlohmann::json& j, bool& out, FieldContext&);
Status readValue(const nlohmann::json& j, int& out, FieldContext&);
Status readValue(const nlohmann::json& j, float& out, FieldContext&);
Status readValue(const nlohmann::json& j, std::string& out, FieldContext&);
Status readValue(const nlohmann::json& j, Vec2& out, FieldContext&);
Status readValue(const nlohmann::json& j, Vec3& out, FieldContext&);
Status readValue(const nlohmann::json& j, Color& out, FieldContext&);
Status readValue(const nlohmann::json& j, ObjectId& out, FieldContext&);
Status readValue(const nlohmann::json& j, std::vector<ObjectId>& out, FieldContext&);
Status readValue(const nlohmann::json& j, std::vector<int>& out, FieldContext&);
Status readValue(const nlohmann::json& j, std::vector<std::string>& out, FieldContext&);
Status readValue(const nlohmann::json& j, Sprite& out, FieldContext&);
Status readValue(const nlohmann::json& j, TemplateRef& out, FieldContext&);
Status readValue(const nlohmann::json& j, std::vector<Binding>& out, FieldContext&);

// An enum read from one of its names.
template <class E>
struct EnumNames {
    std::vector<std::pair<std::string_view, E>> names;
};
Status readEnumName(const nlohmann::json& j, std::string& name);

template <class T, class M>
FieldEntry field(std::string_view name, M T::*member) {
    return {name, [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                return readValue(j, static_cast<T&>(c).*member, ctx);
            }};
}

// Fails with "number 5000 is outside 1 to 1000" unless `value` lies in `range`.
Status checkRange(const nlohmann::json& j, double value, Range range);

template <class T, class M>
FieldEntry field(std::string_view name, M T::*member, Range range) {
    return {name, [member, range](Component& c, const nlohmann::json& j, FieldContext& ctx) -> Status {
                M v{};
                if (auto e = readValue(j, v, ctx); !e) return e;
                if (auto e = checkRange(j, static_cast<double>(v), range); !e) return e;
                static_cast<T&>(c).*member = v;
                return {};
            }};
}

template <class T, class E>
FieldEntry enumField(std::string_view name, E T::*member, std::vector<std::pair<std::string_view, E>> names) {
    return {name, [member, names](Component& c, const nlohmann::json& j, FieldContext&) -> Status {
                std::string n;
                if (auto err = readEnumName(j, n); !err) return err;
                for (auto& [k, v] : names)
                    if (k == n) {
                        static_cast<T&>(c).*member = v;
                        return {};
                    }
                return fail("unknown value \"" + n + "\"");
            }};
}

// The component types a template may name.
class ComponentTypes {
public:
    struct Type {
        std::function<std::unique_ptr<Component>()> make;
        const FieldTable* fields = nullptr;
    };
    // T needs kTypeName and a static `const FieldTable& Fields()`.
    template <class T>
    void add() {
        types_[T::kTypeName] = {[] { return std::make_unique<T>(); }, &T::Fields()};
    }
    void add(std::string name, Type type) { types_[std::move(name)] = std::move(type); }
    const Type* find(const std::string& name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [k, v] : types_) out.push_back(k);
        return out;
    }

private:
    std::map<std::string, Type, std::less<>> types_;
};

}  // namespace qw
