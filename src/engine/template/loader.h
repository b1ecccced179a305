// The template loader: the main scene and object templates are JSON files
// under assets/ (resource path "LEVELS/P7" is assets/LEVELS/P7.json).
// Instantiating keeps the template's local placement. A malformed file, an
// unknown component or field, a missing object reference or a binding to a
// method its target lacks rejects the whole template with one message naming
// the file, the object path and the field; nothing is created then.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/handle.h"
#include "engine/template/fields.h"

namespace qw {

class Scene;

// What is wrong with a rejected template, in parts: the file it is in
// ("LEVELS/P7.json", the included prefab's when the fault is there), where
// in that file ("children[2].components[0].fontSize", "" when it is the file
// as a whole) and what.
struct TemplateFault {
    std::string file;
    std::string at;
    std::string what;
};

struct [[nodiscard]] LoadResult {
    ObjectId root;       // none when rejected
    std::string error;   // "" when loaded
    TemplateFault fault; // when rejected
    explicit operator bool() const { return !root.isNone(); }
};

// Where an object of an instantiated template was written: the file and the
// node's place in it ("children[3]", "" for the file's top). An included
// template's root is the including node (`include` set): its components
// are the included file's.
struct TemplateOrigin {
    std::string file;
    std::string at;
    bool include = false;
    // For an object an include made: the outermost including node, as
    // "LEVELS/P4.json at children[5]" (where the include was placed).
    std::string placedBy;
};

class TemplateLoader {
public:
    // A template file larger than this is refused unread (the largest puzzle is about 50 KB).
    static constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;

    TemplateLoader(std::string assetsDir, const ComponentTypes& types);

    // Instantiates the template at `resourcePath` as a child of `parent`
    // (a root when none). Errors also go to the scene's log.
    LoadResult instantiate(Scene& scene, const std::string& resourcePath, ObjectId parent = {});
    // The same from JSON text, for tests; `name` stands for the file in messages.
    LoadResult instantiateText(Scene& scene, const std::string& name, const std::string& text, ObjectId parent = {});
    bool exists(const std::string& resourcePath) const;
    const std::string& assetsDir() const { return assetsDir_; }
    // The component types its templates may name.
    const ComponentTypes& types() const { return types_; }
    // Parses and validates without keeping anything; fails with the message.
    Status validate(Scene& scene, const std::string& resourcePath);
    // The same, with the fault in parts when it is not.
    std::optional<TemplateFault> check(Scene& scene, const std::string& resourcePath);

    // -- for live reloading and the content check ---------------------------
    // The templates the last instantiation of `resourcePath` read (itself and
    // every include, at any depth), as resource paths; empty when never asked
    // for. Kept for rejected ones too, so a fix to any of them is noticed.
    std::set<std::string> filesOf(const std::string& resourcePath) const;
    // Every template read so far.
    std::vector<std::string> cached() const;
    // Drops what was read of `resourcePath`: its next use reads the file again.
    void forget(const std::string& resourcePath);
    // The file behind a resource path.
    std::string fileOf(const std::string& resourcePath) const { return assetsDir_ + resourcePath + ".json"; }
    // From now on, remember where each object instantiated was written (off
    // by default: a long game instantiates many).
    void keepOrigins(bool on) { keepOrigins_ = on; }
    const TemplateOrigin* origin(ObjectId id) const;

private:
    const nlohmann::json* document(const std::string& resourcePath, std::string& error);
    LoadResult build(Scene& scene, const std::string& file, const nlohmann::json& doc, ObjectId parent,
                     std::set<std::string>* read);
    static uint64_t key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

    std::string assetsDir_;
    const ComponentTypes& types_;
    std::map<std::string, std::shared_ptr<nlohmann::json>> cache_;
    std::map<std::string, std::set<std::string>> reads_;
    bool keepOrigins_ = false;
    std::map<uint64_t, TemplateOrigin> origins_;
};

}  // namespace qw
