// [SECTION] builder   [SECTION] loader
// Template nodes: {"name", "active", "rect", "components": [{"type", ...fields}],
// "children": [...], "template": "PREFABS/X" (include, with "overrides")}.
#include "engine/template/loader.h"

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/binding.h"
#include "engine/file_io.h"
#include "engine/scene.h"

namespace qw {

using nlohmann::json;

// ---------------------------------------------------------------------------
// [SECTION] builder
// ---------------------------------------------------------------------------

namespace {

// Turns a JSON template into objects in a scene, or rejects it and removes what was built so far.
// TemplateLoader::document() reads and caches the JSON, and Builder::build() walks its nodes,
// creating objects and handing each component field to its parser. References, bindings and
// overrides are only queued on the way; Builder::resolve() settles them afterwards, because they
// may name objects that come later in the tree. A fault anywhere in the two passes throws a
// LoadError, which TemplateLoader::build() catches to destroy the partial tree and report the
// place.
struct LoadError {
    std::string message;
    TemplateFault fault;
};

// Serves one build: build() for the whole tree, then resolve() once. The queues hold raw pointers
// into component fields and into JSON documents, so neither may move or be freed before resolve()
// returns.
class Builder : public FieldContext {
public:
    Builder(Scene& scene, const ComponentTypes& types, TemplateLoader& loader,
            std::function<const json*(const std::string&, std::string&)> docs)
        : scene_(scene), types_(types), loader_(loader), docs_(std::move(docs)) {}

    // `parent` is where the new object hangs, while `fileRoot` is the top object of the file that
    // holds `node`. A none `fileRoot` means this node is itself the top of its file.
    ObjectId build(const std::string& file, const json& node, ObjectId parent, ObjectId fileRoot, int depth);
    void resolve();

    // FieldContext
    void deferObject(const std::string& path, ObjectId* out) override {
        // Only the path and the destination are kept. The place is captured now, since where_ and
        // at_ will have moved on when resolve() reports a missing object.
        objects_.push_back({here(where_.field), path, out});
    }
    void deferObjectList(const std::vector<std::string>& paths, std::vector<ObjectId>* out) override {
        out->clear();
        lists_.push_back({here(where_.field), paths, out});
    }
    void deferBindings(const json& value, std::vector<Binding>* out) override {
        out->clear();
        bindings_.push_back({here(where_.field), value, out});
    }
    bool templateExists(const std::string& path) const override { return loader_.exists(path); }

    // The first object created, so the top of the outermost template even when that top is an
    // include. Paths starting with "/" begin here, and a failed build is undone by destroying it.
    ObjectId outerRoot;
    // Told where each object was written, when the loader keeps that.
    std::function<void(ObjectId, TemplateOrigin)> onOrigin;
    // More than this many objects from one template is a mistake (includes
    // that fan out), stopped before it eats the machine.
    static constexpr size_t kMaxObjects = 100000;

private:
    struct Where {
        std::string file;
        // Relative paths begin here, so an included template finds its own objects wherever it is
        // placed.
        ObjectId fileRoot;
        ObjectId object;
        std::string field;  // "Type.field"
        std::string json;   // where in the file ("children[2].components[0].text"); "" : where the build is now
    };
    // One step into the document being built: a key, or a list position.
    struct Step {
        // A view, not a copy: it must point at a literal or at a key of a document that outlives
        // the step.
        std::string_view key;
        size_t index = 0;
        bool isIndex = false;
    };
    // Steps in and out again, also when a fault unwinds the build.
    class Enter {
    public:
        Enter(Builder& b, std::string_view key) : b_(b) { b_.at_.push_back({key, 0, false}); }
        Enter(Builder& b, size_t index) : b_(b) { b_.at_.push_back({{}, index, true}); }
        ~Enter() { b_.at_.pop_back(); }
        Enter(const Enter&) = delete;
        Enter& operator=(const Enter&) = delete;

    private:
        Builder& b_;
    };
    // Builds an included file from its own top, and steps back out.
    class IncludedFile {
    public:
        // `from` includes `file` where the build stands now.
        IncludedFile(Builder& b, const std::string& from, const std::string& file)
            : b_(b), outermost_(b.placedBy_.empty()) {
            // Only the outermost include sets this, and nested ones leave it alone. It must read
            // jsonPath() before the steps are moved away below: an include standing at children[2]
            // of P7.json gives "P7.json at children[2]".
            if (outermost_) b_.placedBy_ = from + " at " + (b_.jsonPath().empty() ? "the top" : b_.jsonPath());
            outer_ = std::move(b_.at_);
            b_.at_.clear();
            b_.chain_.push_back(file);
        }
        ~IncludedFile() {
            // Runs after the inner build's own Enter objects have popped their steps, so what is
            // replaced here is the inner file's path. The outer Enter objects then find the steps
            // they pushed.
            b_.at_ = std::move(outer_);
            b_.chain_.pop_back();
            if (outermost_) b_.placedBy_.clear();
        }
        IncludedFile(const IncludedFile&) = delete;
        IncludedFile& operator=(const IncludedFile&) = delete;

    private:
        Builder& b_;
        bool outermost_;
        std::vector<Step> outer_;
    };
    // Joins the open steps into a readable place. The steps children, 2, components, 0, text
    // become "children[2].components[0].text"; with no step open the result is empty, which stands
    // for the top of the file.
    std::string jsonPath() const {
        std::string out;
        for (const Step& s : at_) {
            if (s.isIndex)
                out += "[" + std::to_string(s.index) + "]";
            else
                out += (out.empty() ? "" : ".") + std::string(s.key);
        }
        return out;
    }
    // During build() where_.json is empty, so the place comes from the open steps. During
    // resolve() no steps are open, and the place that the override loop stored in where_.json is
    // used instead.
    Where here(std::string field) const {
        return {where_.file, where_.fileRoot, where_.object, std::move(field), where_.json.empty() ? jsonPath() : where_.json};
    }
    struct PendingObject {
        Where where;
        std::string path;
        ObjectId* out;
    };
    struct PendingList {
        Where where;
        std::vector<std::string> paths;
        std::vector<ObjectId>* out;
    };
    struct PendingBindings {
        Where where;
        json value;
        std::vector<Binding>* out;
    };

    // "P7.json > PREFABS/Row > PREFABS/Cell": the includes being built now.
    std::string includeChain() const {
        std::string chain;
        for (const std::string& f : chain_) chain += (chain.empty() ? "" : " > ") + f;
        return chain;
    }
    // The count covers the whole build, includes too, so a template that fans out through many
    // small files meets the same limit. Object 100000 is still created, and the next one fails.
    GameObject& create(const Where& w, const std::string& name, ObjectId parent) {
        if (++created_ > kMaxObjects)
            fail(w, "expands to more than " + std::to_string(kMaxObjects) + " objects (includes: " + includeChain() + ")");
        return scene_.create(name, parent);
    }
    // Does not return, so callers carry on as if the check had passed. The object's path is taken
    // here because the partial tree is destroyed before the message is logged. With no object and
    // no open step, a bad top node in P7.json reads "P7.json: ?: expected an object node".
    [[noreturn]] void fail(const Where& w, const std::string& what) {
        GameObject* o = scene_.get(w.object);
        const std::string at = w.json.empty() ? jsonPath() : w.json;
        const std::string inner = (o ? o->path() : std::string("?")) + (w.field.empty() ? "" : ": " + w.field) + ": " + what;
        throw LoadError{w.file + ": " + inner + (at.empty() ? "" : " (at " + at + ")"), {w.file, at, inner}};
    }
    // "/" alone is the outermost root, and "/A/B" looks for "A/B" below it. Other paths start at
    // the root of the file they were written in. A path that finds nothing rejects the whole
    // template, so callers may use the id unchecked.
    ObjectId lookup(const Where& w, const std::string& path) {
        GameObject* found = nullptr;
        if (!path.empty() && path[0] == '/')
            found = path == "/" ? scene_.get(outerRoot) : scene_.find(path.substr(1), outerRoot);
        else
            found = scene_.find(path, w.fileRoot);
        if (!found) fail(w, "no object \"" + path + "\"");
        return found->id();
    }
    void readRect(const Where& w, const json& r, RectTransform& rect);

    Scene& scene_;
    const ComponentTypes& types_;
    TemplateLoader& loader_;
    std::function<const json*(const std::string&, std::string&)> docs_;
    // The field being parsed now. It must be set before a field's parser runs, since the parser
    // may call back into the defer methods, which read it.
    Where where_;
    std::vector<PendingObject> objects_;
    std::vector<PendingList> lists_;
    std::vector<PendingBindings> bindings_;
    struct PendingOverride {
        Where where;
        // Points into the including document, unlike PendingBindings, which copies its value. The
        // document has to stay alive until resolve() is done.
        const json* value;
    };
    std::vector<PendingOverride> overrides_;
    // The outermost file first, then each open include. It serves the messages only; the depth
    // check is what stops a cycle.
    std::vector<std::string> chain_;
    std::vector<Step> at_;  // into the file being built now
    std::string placedBy_;  // inside an include: where the outermost one stands
    size_t created_ = 0;
};

// Changes only the keys that are present, so an include's "rect" keeps whatever the included
// template set for the others. nlohmann::json walks an object's keys in sorted order, not in the
// order written, and where keys overlap the later one wins.
void Builder::readRect(const Where& w, const json& r, RectTransform& rect) {
    if (!r.is_object()) fail(w, "expected an object");
    for (auto it = r.begin(); it != r.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        const Enter key(*this, k);
        Status err;
        if (k == "anchorMin") err = readValue(v, rect.anchorMin, *this);
        else if (k == "anchorMax") err = readValue(v, rect.anchorMax, *this);
        else if (k == "anchor") {  // both at once
            // "anchor" sorts before "anchorMax" and "anchorMin", so either of those can still
            // change one side after this has set both.
            err = readValue(v, rect.anchorMin, *this);
            rect.anchorMax = rect.anchorMin;
        } else if (k == "stretch") {
            // "stretch" sorts after the anchors and "size", so a true value replaces them: with
            // "size" also given, sizeDelta still ends as {0, 0}. A false value changes nothing.
            bool on = false;
            err = readValue(v, on, *this);
            if (on) {
                rect.anchorMin = {0, 0};
                rect.anchorMax = {1, 1};
                rect.sizeDelta = {0, 0};
            }
        } else if (k == "pivot") err = readValue(v, rect.pivot, *this);
        else if (k == "pos") err = readValue(v, rect.anchoredPosition, *this);
        else if (k == "size") err = readValue(v, rect.sizeDelta, *this);
        else if (k == "z") err = readValue(v, rect.z, *this);
        else if (k == "rot") err = readValue(v, rect.rotation, *this);
        else if (k == "scale") err = readValue(v, rect.localScale, *this);
        else fail(w, "unknown key \"" + k + "\"");
        // The place is left empty so that fail() takes it from the open steps, which still include
        // this key.
        if (!err) fail(Where{w.file, w.fileRoot, w.object, "rect." + k, ""}, err.why());
    }
}

ObjectId Builder::build(const std::string& file, const json& node, ObjectId parent, ObjectId fileRoot, int depth) {
    // Until this node has an object of its own, faults are reported against its parent.
    Where w{file, fileRoot, parent, "", ""};
    if (chain_.empty()) chain_.push_back(file);
    // Depth grows with each level of children as well as with each include, and levels 0 to 32
    // pass. A template that includes itself ends here, or at the object limit if it fans out
    // first.
    if (depth > 32) fail(w, "templates include each other too deeply (includes: " + includeChain() + ")");
    if (!node.is_object()) fail(w, "expected an object node");

    // An include: the other template's root stands here, then this node's keys apply on top.
    if (node.contains("template")) {
        if (!node["template"].is_string()) fail(w, "template: expected a template path");
        const std::string inc = node["template"].get<std::string>();
        std::string err;
        const json* doc = nullptr;
        {
            // Kept in a scope of its own so that "template" is closed again before the include's
            // place is recorded below.
            const Enter key(*this, "template");
            doc = docs_(inc, err);
            if (!doc) fail(w, "template: " + err);
        }
        ObjectId id;
        {
            // The included file's paths start from its own top; the outer
            // path and chain come back however its build ends, as the steps
            // still open out here unwind through them when it fails.
            const IncludedFile included(*this, file, inc);
            // The empty file root makes the included top node the root for its own file's paths,
            // while `parent` still hangs it in the outer tree.
            id = build(inc + ".json", *doc, parent, {}, depth + 1);
        }
        GameObject& o = *scene_.get(id);
        // The included file has already reported this same object as its own top. Reporting it
        // again replaces that entry, so the object is traced to the node that placed it.
        if (onOrigin) onOrigin(id, {file, jsonPath(), true, placedBy_});
        // An include at the top of a file is that file's root too, so its object stands in when no
        // root exists yet.
        w = {file, fileRoot.isNone() ? id : fileRoot, id, "", ""};
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& k = it.key();
            if (k == "template" || k == "children" || k == "components" || k == "overrides") continue;
            const Enter key(*this, k);
            if (k == "name") {
                if (!it->is_string()) fail(w, "name: expected a text");
                o.name = it->get<std::string>();
            } else if (k == "active") {
                if (!it->is_boolean()) fail(w, "active: expected true or false");
                o.setActive(it->get<bool>());
            } else if (k == "rect") {
                readRect(w, *it, o.rect);
            } else
                fail(w, "unknown key \"" + k + "\"");
        }
        if (node.contains("overrides")) {
            if (!node["overrides"].is_array()) fail(w, "overrides: expected a list");
            const Enter key(*this, "overrides");
            // Queued after the included file's own overrides, which its build has pushed by now.
            // resolve() keeps that order, so for the same plain value the outer template's
            // override wins. The included root is the file root here, which makes override paths
            // relative to the included template.
            overrides_.push_back({Where{file, id, id, "overrides", jsonPath()}, &node["overrides"]});
        }
        // Children added next to an include belong to this file, so their paths start from this
        // file's root, not from the included one.
        ObjectId root = fileRoot.isNone() ? id : fileRoot;
        if (node.contains("components")) fail(w, "components: an included template takes \"overrides\", not new components");
        if (node.contains("children")) {
            const Enter key(*this, "children");
            if (!node["children"].is_array()) fail(w, "children: expected a list");
            for (size_t i = 0; i < node["children"].size(); ++i) {
                const Enter item(*this, i);
                build(file, node["children"][i], id, root, depth + 1);
            }
        }
        return id;
    }

    // A name of the wrong type also falls back to "Object" for the moment. The key loop below then
    // rejects it, with the object already there for the message to refer to.
    const std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "Object";
    GameObject& o = create(w, name, parent);
    const ObjectId id = o.id();
    if (onOrigin) onOrigin(id, {file, jsonPath(), false, placedBy_});
    // A node that starts a file becomes the root for everything below it in that file.
    if (fileRoot.isNone()) fileRoot = id;
    if (outerRoot.isNone()) outerRoot = id;
    w = {file, fileRoot, id, "", ""};
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& k = it.key();
        const Enter key(*this, k);
        if (k == "name") {
            if (!it->is_string()) fail(w, "name: expected a text");
        } else if (k == "active") {
            if (!it->is_boolean()) fail(w, "active: expected true or false");
            o.setActive(it->get<bool>());
        } else if (k == "rect") {
            readRect(w, *it, o.rect);
        } else if (k != "components" && k != "children" && k != "comment") {
            // "overrides" ends here as well, since it has a meaning only beside "template".
            // "comment" is accepted and ignored.
            fail(w, "unknown key \"" + k + "\"");
        }
    }
    if (node.contains("components")) {
        const json& comps = node["components"];
        const Enter key(*this, "components");
        if (!comps.is_array()) fail(w, "components: expected a list");
        for (size_t i = 0; i < comps.size(); ++i) {
            const json& c = comps[i];
            const Enter item(*this, i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) fail(w, "component without \"type\"");
            const std::string type = c["type"].get<std::string>();
            const ComponentTypes::Type* t = types_.find(type);
            if (!t) fail(w, "unknown component \"" + type + "\"");
            // The component joins its object before its fields are read, because parsers may queue
            // pointers to its members.
            Component& comp = o.addComponent(t->make());
            for (auto it = c.begin(); it != c.end(); ++it) {
                if (it.key() == "type") continue;
                const Enter field(*this, it.key());
                where_ = {file, fileRoot, id, type + "." + it.key(), ""};
                // Handled ahead of the field table, so "enabled" works for a component type that
                // has no table.
                if (it.key() == "enabled") {
                    bool on = true;
                    if (auto e = readValue(*it, on, *this); !e) fail(where_, e.why());
                    comp.enabled = on;
                    continue;
                }
                const FieldEntry* f = t->fields ? t->fields->find(it.key()) : nullptr;
                if (!f) fail(where_, "unknown field");
                if (auto e = f->parse(comp, *it, *this); !e) fail(where_, e.why());
            }
        }
    }
    if (node.contains("children")) {
        const Enter key(*this, "children");
        if (!node["children"].is_array()) fail(w, "children: expected a list");
        for (size_t i = 0; i < node["children"].size(); ++i) {
            const Enter item(*this, i);
            build(file, node["children"][i], id, fileRoot, depth + 1);
        }
    }
    return id;
}

// The order matters: overrides run first and may add to the three other queues, which are walked
// only after that.
void Builder::resolve() {
    // Overrides first: they may set fields that hold references.
    for (auto& ov : overrides_) {
        // Copied because ov.where.json is rewritten for each entry: "children[1].overrides"
        // becomes "children[1].overrides[0]", and a field in it adds ".fontSize".
        const std::string listAt = ov.where.json;
        for (size_t i = 0; i < ov.value->size(); ++i) {
            const json& entry = (*ov.value)[i];
            const std::string entryAt = listAt + "[" + std::to_string(i) + "]";
            ov.where.json = entryAt;
            if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string() || !entry.contains("type") ||
                !entry["type"].is_string())
                fail(ov.where, "each override needs \"path\" and \"type\"");
            const ObjectId target = lookup(ov.where, entry["path"].get<std::string>());
            GameObject* o = scene_.get(target);
            const std::string type = entry["type"].get<std::string>();
            Component* comp = o->getByType(type);
            if (!comp) fail(ov.where, "no component \"" + type + "\" on \"" + entry["path"].get<std::string>() + "\"");
            const ComponentTypes::Type* t = types_.find(type);
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                if (it.key() == "path" || it.key() == "type") continue;
                // Keeps the included template's root as the file root, so a reference given as an
                // override value is looked up inside the included template, like the entry's
                // "path".
                where_ = {ov.where.file, ov.where.fileRoot, target, type + "." + it.key(), entryAt + "." + it.key()};
                if (it.key() == "enabled") {
                    bool on = true;
                    if (auto e = readValue(*it, on, *this); !e) fail(where_, e.why());
                    comp->enabled = on;
                    continue;
                }
                const FieldEntry* f = t && t->fields ? t->fields->find(it.key()) : nullptr;
                if (!f) fail(where_, "unknown field");
                if (auto e = f->parse(*comp, *it, *this); !e) fail(where_, e.why());
            }
        }
    }
    // Runs in queue order. An override's reference was queued after the one from the build, so it
    // is written last and stays; the replaced path must still name an object.
    for (auto& p : objects_) *p.out = lookup(p.where, p.path);
    for (auto& l : lists_)
        for (auto& path : l.paths) l.out->push_back(lookup(l.where, path));
    for (auto& b : bindings_) {
        for (auto& entry : b.value) {
            Binding bind;
            bind.method = entry["method"].get<std::string>();
            // Without a text "target" the binding goes to the outermost root, also when it was
            // written in an included file.
            const std::string targetPath = entry.contains("target") && entry["target"].is_string()
                                               ? entry["target"].get<std::string>() : std::string("/");
            bind.target = lookup(b.where, targetPath);
            const MethodEntry* m = nullptr;
            // Components are asked in their order on the object, and the first whose table has the
            // method decides the argument kind.
            for (auto& c : scene_.get(bind.target)->components())
                if (const MethodTable* t = c->methods(); t && (m = t->find(bind.method))) break;
            if (!m) fail(b.where, "no method \"" + bind.method + "\" on \"" + targetPath + "\"");
            // A missing argument becomes a JSON null, which fails the type check of each kind that
            // needs one. ArgKind::None ignores an argument that is given.
            const json arg = entry.contains("arg") ? entry["arg"] : json();
            switch (m->kind) {
                case ArgKind::None: break;
                case ArgKind::Float: {
                    if (!arg.is_number()) fail(b.where, bind.method + ": expected a number argument");
                    float v = 0;
                    if (auto e = readValue(arg, v, *this); !e) fail(b.where, bind.method + ": " + e.why());
                    bind.arg = v;
                    break;
                }
                case ArgKind::Int: {
                    // Looks at how the number is written: 3 passes, while 3.0 is parsed as a
                    // floating-point number and is refused.
                    if (!arg.is_number_integer()) fail(b.where, bind.method + ": expected a whole-number argument");
                    int v = 0;
                    if (auto e = readValue(arg, v, *this); !e) fail(b.where, bind.method + ": " + e.why());
                    bind.arg = v;
                    break;
                }
                case ArgKind::String: {
                    if (!arg.is_string()) fail(b.where, bind.method + ": expected a text argument");
                    std::string text;
                    if (auto e = readValue(arg, text, *this); !e) fail(b.where, bind.method + ": " + e.why());
                    bind.arg = std::move(text);
                    break;
                }
                case ArgKind::Object: {
                    if (!arg.is_string()) fail(b.where, bind.method + ": expected an object path argument");
                    const ObjectId a = lookup(b.where, arg.get<std::string>());
                    // The method's table entry may demand a component on the argument object. An
                    // empty componentType accepts any object that exists.
                    if (!m->componentType.empty() && !scene_.get(a)->getByType(m->componentType))
                        fail(b.where, bind.method + ": \"" + arg.get<std::string>() + "\" has no " +
                                          std::string(m->componentType));
                    bind.arg = a;
                    break;
                }
            }
            b.out->push_back(std::move(bind));
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] loader
// ---------------------------------------------------------------------------

// Where in the document a parse failed, as keys and list positions
// ("children[2].components[0].fontSize"), found by parsing once more.
class FaultLocator : public nlohmann::json_sax<json> {
public:
    // Stays empty unless parse_error() is called.
    std::string message;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        // Counts the object as an item of the enclosing array before its own frame opens. path()
        // relies on this when it subtracts one for the outer arrays.
        value();
        frames_.push_back({false, 0, {}});
        return true;
    }
    bool key(string_t& k) override {
        frames_.back().key = k;
        return true;
    }
    bool end_object() override { return end(); }
    bool start_array(std::size_t) override {
        value();
        frames_.push_back({true, 0, {}});
        return true;
    }
    bool end_array() override { return end(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        std::string what = e.what();
        // Drops the library's "[json.exception...] " tag from the front, leaving the readable
        // part.
        if (const size_t bracket = what.find("] "); what.rfind("[json.exception.", 0) == 0 && bracket != std::string::npos)
            what.erase(0, bracket + 2);
        // An out-of-range number is the only fault that is not about syntax.
        if (e.id == 406) {
            // Keeps what stands between the first and last quote: "number overflow parsing
            // '1e999'" becomes "number 1e999 is out of range".
            if (const size_t quote = what.find('\''); quote != std::string::npos)
                what = "number " + what.substr(quote + 1, what.rfind('\'') - quote - 1) + " is out of range";
        }
        const std::string at = path();
        message = (at.empty() ? "" : "at " + at + ": ") + what;
        // Returning false ends the parse, so the first fault is the one reported.
        return false;
    }

private:
    struct Frame {
        bool array;
        size_t next;  // arrays: the position of the next item
        std::string key;
    };
    // Only arrays count their values; in an object the last key already tells the place.
    bool value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
        return true;
    }
    bool end() {
        frames_.pop_back();
        return true;
    }
    // Positions of the items being read; the failing one has not been counted.
    std::string path() const {
        std::string out;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.array) {
                // An outer array has already counted the item that is open inside it, the
                // innermost has not. If the third child breaks at key "x", the "children" array
                // has next = 3 and gives [2], so the path is "children[2].x". In [1, 2, ?] the
                // array is innermost with next = 2, which also gives [2].
                const size_t at = i + 1 < frames_.size() ? f.next - 1 : f.next;
                out += "[" + std::to_string(at) + "]";
            } else if (!f.key.empty()) {
                out += (out.empty() ? "" : ".") + f.key;
            }
        }
        return out;
    }
    std::vector<Frame> frames_;
};

// Costs a second full parse, so it is called only once the first has failed.
static std::string parseFault(const std::string& text) {
    FaultLocator locator;
    json::sax_parse(text, &locator);
    return locator.message.empty() ? "unreadable" : locator.message;
}

// A fault of the file as a whole ("no template", "malformed JSON: at
// children[2]: ..."), in parts: a syntax error names its place.
static TemplateFault fileFault(const std::string& resourcePath, const std::string& error) {
    // Takes apart the texts made by document() and FaultLocator, so their wording must change
    // together with this. For "P7", the error "P7.json: malformed JSON: at children[2]: X" gives
    // the place "children[2]" and the text "malformed JSON: X". An error in another form, such as
    // "no template ...", is kept whole.
    TemplateFault f{resourcePath + ".json", {}, error};
    const std::string prefix = f.file + ": ";
    if (f.what.rfind(prefix, 0) == 0) f.what.erase(0, prefix.size());
    const std::string malformed = "malformed JSON: at ";
    if (f.what.rfind(malformed, 0) == 0) {
        const size_t colon = f.what.find(": ", malformed.size());
        if (colon != std::string::npos) {
            f.at = f.what.substr(malformed.size(), colon - malformed.size());
            f.what = "malformed JSON: " + f.what.substr(colon + 2);
        }
    }
    return f;
}

TemplateLoader::TemplateLoader(std::string assetsDir, const ComponentTypes& types)
    : assetsDir_(std::move(assetsDir)), types_(types) {
    // Paths are appended directly to the folder, so it must end in "/". An empty folder stays
    // empty and leaves paths relative to the working directory.
    if (!assetsDir_.empty() && assetsDir_.back() != '/') assetsDir_ += '/';
}

bool TemplateLoader::exists(const std::string& resourcePath) const {
    // A cached template counts as existing even if its file has gone since. Otherwise only the
    // file's presence is tested, so true does not mean that it parses.
    if (cache_.count(resourcePath)) return true;
    if (!checkAssetPath(resourcePath)) return false;
    std::error_code ec;
    // The error_code form returns false on a file system error instead of throwing.
    return std::filesystem::is_regular_file(assetsDir_ + resourcePath + ".json", ec);
}

// Returns a pointer owned by the cache, valid until forget() drops the entry, or null with `error`
// set. Failures are not cached, so the next call reads the file again.
const json* TemplateLoader::document(const std::string& resourcePath, std::string& error) {
    if (auto it = cache_.find(resourcePath); it != cache_.end()) return it->second.get();
    if (const Status path = checkAssetPath(resourcePath); !path) {
        error = "bad resource path \"" + resourcePath + "\": " + path.why();
        return nullptr;
    }
    const std::string file = assetsDir_ + resourcePath + ".json";
    const FileText read = readRegularFile(file, kMaxFileBytes);
    if (read.error == FileError::Missing) {
        error = "no template \"" + resourcePath + "\" (" + file + ")";
        return nullptr;
    }
    if (!read) {
        error = resourcePath + ".json: cannot be read as a template: " + file + " " +
                (read.error == FileError::NotRegular || read.error == FileError::TooLarge ? read.why : "(" + read.why + ")");
        return nullptr;
    }
    // Parsing without exceptions yields a discarded value on bad input, which says nothing about
    // the cause; parseFault() then finds it.
    auto doc = std::make_shared<json>(json::parse(read.text, nullptr, false));
    if (doc->is_discarded()) {
        error = resourcePath + ".json: malformed JSON: " + parseFault(read.text);
        return nullptr;
    }
    return cache_.emplace(resourcePath, std::move(doc)).first->second.get();
}

LoadResult TemplateLoader::build(Scene& scene, const std::string& file, const json& doc, ObjectId parent,
                                 std::set<std::string>* read) {
    Builder b(scene, types_, *this, [this, read](const std::string& p, std::string& e) {
        // Recorded before the load is tried, and for cached documents too, so an include that is
        // missing or malformed is also in the set.
        if (read) read->insert(p);
        return document(p, e);
    });
    if (keepOrigins_) b.onOrigin = [this](ObjectId id, TemplateOrigin o) { origins_[key(id)] = std::move(o); };
    ObjectId root;
    try {
        root = b.build(file, doc, parent, {}, 0);
        // Inside the same try block: a reference that cannot be resolved undoes the tree just like
        // a fault in the build.
        b.resolve();
    } catch (const LoadError& e) {
        // No object exists yet if the fault came before the first create(), for instance when the
        // top node is not an object.
        if (!b.outerRoot.isNone()) scene.destroyImmediate(b.outerRoot);
        scene.log().error("template rejected: " + e.message);
        return {{}, e.message, e.fault};
    }
    return {root, "", {}};
}

LoadResult TemplateLoader::instantiate(Scene& scene, const std::string& resourcePath, ObjectId parent) {
    std::set<std::string>& read = reads_[resourcePath];
    // Starts over with the template itself, so filesOf() tells of the latest attempt only,
    // including one that failed.
    read = {resourcePath};
    std::string error;
    const json* doc = document(resourcePath, error);
    if (!doc) {
        scene.log().error("template rejected: " + error);
        return {{}, error, fileFault(resourcePath, error)};
    }
    return build(scene, resourcePath + ".json", *doc, parent, &read);
}

LoadResult TemplateLoader::instantiateText(Scene& scene, const std::string& name, const std::string& text, ObjectId parent) {
    // Held only for this call and never cached. That is long enough, since the queued overrides
    // that point into it are settled before build() returns.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        const std::string msg = name + ": malformed JSON: " + parseFault(text);
        scene.log().error("template rejected: " + msg);
        // Cuts the name and the ": " after it, as the fault carries the name separately: for
        // "Edit" that is 4 + 2 characters. The place stays inside the text here.
        return {{}, msg, {name, {}, msg.substr(name.size() + 2)}};
    }
    // With no set passed, the includes of such a text are not recorded for filesOf().
    return build(scene, name, doc, parent, nullptr);
}

// Builds the template for real in `scene` and then destroys it, so a fault is also logged and
// filesOf() is updated.
Status TemplateLoader::validate(Scene& scene, const std::string& resourcePath) {
    LoadResult r = instantiate(scene, resourcePath);
    if (!r) return fail(r.error);
    scene.destroyImmediate(r.root);
    return {};
}

// The same trial build as validate(), but the fault comes back in parts. No value means that the
// template loaded.
std::optional<TemplateFault> TemplateLoader::check(Scene& scene, const std::string& resourcePath) {
    LoadResult r = instantiate(scene, resourcePath);
    if (!r) return r.fault;
    scene.destroyImmediate(r.root);
    return std::nullopt;
}

// Empty for a template that was never instantiated by path.
std::set<std::string> TemplateLoader::filesOf(const std::string& resourcePath) const {
    const auto it = reads_.find(resourcePath);
    return it == reads_.end() ? std::set<std::string>{} : it->second;
}

std::vector<std::string> TemplateLoader::cached() const {
    std::vector<std::string> out;
    for (const auto& [path, doc] : cache_) out.push_back(path);
    return out;
}

// The next document() call reads the file again. Pointers it returned earlier for this path must
// not be used after this, so it must not run during a build.
void TemplateLoader::forget(const std::string& resourcePath) { cache_.erase(resourcePath); }

// Null for an object with no recorded origin, which is the case for objects built while
// keepOrigins_ was off.
const TemplateOrigin* TemplateLoader::origin(ObjectId id) const {
    const auto it = origins_.find(key(id));
    return it == origins_.end() ? nullptr : &it->second;
}

}  // namespace qw
