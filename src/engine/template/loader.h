// The template loader: the main scene and object templates are JSON files
// under assets/ (resource path "LEVELS/P7" is assets/LEVELS/P7.json).
// Instantiating keeps the template's local placement. A malformed file, an
// unknown component or field, a missing object reference or a binding to a
// method its target lacks rejects the whole template with one message naming
// the file, the object path and the field; nothing is created then.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/handle.h"
#include "engine/template/fields.h"

namespace qw {

class Scene;

struct LoadResult {
    ObjectId root;       // none when rejected
    std::string error;   // "" when loaded
    explicit operator bool() const { return !root.isNone(); }
};

class TemplateLoader {
public:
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
    // Parses and validates without keeping anything; "" when the file is good.
    std::string validate(Scene& scene, const std::string& resourcePath);

private:
    const nlohmann::json* document(const std::string& resourcePath, std::string& error);
    LoadResult build(Scene& scene, const std::string& file, const nlohmann::json& doc, ObjectId parent);

    std::string assetsDir_;
    const ComponentTypes& types_;
    std::map<std::string, std::shared_ptr<nlohmann::json>> cache_;
};

}  // namespace qw
