// Builds scenes and templates from their JSON files.
//
// The scene file format is described in docs/architecture.md ("Scene files").

#include <algorithm>
#include <filesystem>

#include "Json.h"
#include "Reflection.h"
#include "Runtime.h"

namespace engine {

namespace fs = std::filesystem;

// Builds one scene or template file in two passes. BuildObject first creates the whole tree of
// objects, queueing each component's JSON in pending_; ReadFields then fills in the fields, when
// every object of the file and every id exists, so a reference may name an object written further
// down. The queue points into the parsed document, which must outlive the build. A builder serves
// one file: a template it meets goes back through Runtime::LoadTemplateAt, which makes another
// builder with its own ids. Errors leave as exceptions, which the Runtime functions below turn
// into a null result and one error line.
class SceneBuilder {
public:
    SceneBuilder(Runtime& rt, std::string file, Scene& scene, int templateDepth)
        : rt_(rt), file_(std::move(file)), scene_(scene), templateDepth_(templateDepth) {}

    // Sets scene_ on root objects only; a child's scene is found by climbing to its root, as
    // OriginFile does.
    void BuildRoots(const Json& doc) {
        FieldContext ctx = Context("");
        if (!doc.is_object()) ctx.Fail("a scene file is a JSON object with \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") ctx.Fail("unknown member \"" + it.key() + "\"");
        // The test for the member comes first because indexing a const JSON object by a missing
        // key is not allowed.
        if (!doc.contains("objects") || !doc["objects"].is_array()) ctx.Fail("\"objects\" must be a list");
        for (const auto& o : doc["objects"]) {
            auto obj = BuildObject(o, nullptr);
            obj->scene_ = &scene_;
            scene_.roots.push_back(std::move(obj));
        }
        // Must follow the loop: Resolve searches scene_.roots, and a root is only added there once
        // its whole tree is built.
        ReadFields();
    }

    // Returns a root that belongs to no scene, for the caller to attach. If reading the fields
    // throws, the root is still owned by scene_ and goes with it.
    std::unique_ptr<GameObject> BuildTemplate(const Json& doc) {
        auto root = BuildObject(doc, nullptr);
        root->scene_ = &scene_;
        GameObject* raw = root.get();
        // Lent to the scene while fields are read, so that a "/Name" reference inside the template
        // finds its own root.
        scene_.roots.push_back(std::move(root));
        ReadFields();
        std::unique_ptr<GameObject> out = std::move(scene_.roots.back());
        scene_.roots.pop_back();
        // The scene given to the builder is a local of LoadTemplateAt and ends before the template
        // does, so no pointer to it may stay behind.
        out->scene_ = nullptr;
        (void)raw;
        return out;
    }

private:
    struct PendingFields {
        // A handle rather than a pointer: ReadFields skips the entry if the component has gone by
        // then.
        Handle<Component> component;
        const Json* node;
        // The path as it was when the component was queued, for error lines.
        std::string objectPath;
    };

    FieldContext Context(const std::string& objectPath) {
        FieldContext c;
        c.runtime = &rt_;
        c.file = file_;
        c.objectPath = objectPath;
        // Captures this, so a context must not be used after its builder has gone.
        c.resolve = [this](const std::string& ref) { return Resolve(ref); };
        return c;
    }

    static std::string PathOf(GameObject* parent, const std::string& name) {
        return parent ? parent->Path() + "/" + name : name;
    }

    // Changes only the members present, so an instance of a template keeps the template's values
    // for the rest. fieldPath is set before each read so that a failure names the member at fault.
    void ReadTransform(const Json& j, GameObject& o, FieldContext& ctx) {
        Transform& t = o.transform();
        if (j.contains("position")) {
            Vec3 p;
            ctx.fieldPath = {"position"};
            FieldCodec<Vec3>::Read(j["position"], p, ctx);
            t.SetLocalPosition(p);
        }
        if (j.contains("rotation")) {
            ctx.fieldPath = {"rotation"};
            const Json& r = j["rotation"];
            if (r.is_number()) {
                // A bare number is a turn about z and sets x and y to zero: 90 gives {0, 0, 90}.
                t.SetLocalEulerAngles({0, 0, ReadNumber(r, ctx)});
            } else {
                Vec3 e;
                FieldCodec<Vec3>::Read(r, e, ctx);
                t.SetLocalEulerAngles(e);
            }
        }
        if (j.contains("scale")) {
            ctx.fieldPath = {"scale"};
            const Json& s = j["scale"];
            if (s.is_number()) {
                float v = ReadNumber(s, ctx);
                // A bare number scales x and y only: 2 gives {2, 2, 1}. A list of two likewise
                // gets z = 1, so [2, 3] gives {2, 3, 1}.
                t.SetLocalScale({v, v, 1});
            } else {
                if (!s.is_array() || (s.size() != 2 && s.size() != 3))
                    ctx.Fail("expected a number or [x, y(, z)]");
                t.SetLocalScale({ReadNumber(s[0], ctx), ReadNumber(s[1], ctx),
                                 s.size() == 3 ? ReadNumber(s[2], ctx) : 1.0f});
            }
        }
        // The caller goes on using this context, and its later errors must not name a transform
        // member.
        ctx.fieldPath.clear();
    }

    // Applies the members that new objects, template instances and overrides have in common. An
    // absent member leaves the object as it is, which is what lets an override change one thing.
    void ReadCommon(const Json& j, GameObject& o, FieldContext& ctx) {
        if (j.contains("name")) {
            if (!j["name"].is_string()) ctx.Fail("\"name\" must be a string");
            o.SetName(j["name"].get<std::string>());
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) ctx.Fail("\"tag\" must be a string");
            o.SetTag(j["tag"].get<std::string>());
        }
        if (j.contains("layer")) {
            const Json& l = j["layer"];
            if (l.is_string()) {
                int layer = rt_.LayerFromName(l.get<std::string>());
                if (layer < 0) ctx.Fail("unknown layer \"" + l.get<std::string>() + "\"");
                o.SetLayer(layer);
            } else if (int n = -1; JsonToInteger(l, n) && n >= 0 && n < 32) {
                o.SetLayer(n);
            } else {
                ctx.Fail("\"layer\" must be a layer name or a number 0..31");
            }
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) ctx.Fail("\"active\" must be true or false");
            // Written straight to the field, so no activation callback runs while the tree is
            // still being built.
            o.activeSelf_ = j["active"].get<bool>();
        }
        if (j.contains("id")) {
            if (!j["id"].is_string() || j["id"].get<std::string>().empty())
                ctx.Fail("\"id\" must be a non-empty string");
            std::string id = j["id"].get<std::string>();
            // Ids are unique within one builder, so a template and the scene using it may both
            // have an id "door" without clashing, and "#door" in each means its own object.
            if (ids_.count(id)) ctx.Fail("the id \"" + id + "\" is used twice");
            ids_[id] = &o;
        }
        ReadTransform(j, o, ctx);
    }

    // With mayOverride an entry whose type the object already has changes that component;
    // otherwise every entry adds one, so listing a type twice on a plain object gives two
    // components. Fields are not read here, only queued.
    void AddComponents(const Json& list, GameObject& o, bool mayOverride) {
        FieldContext ctx = Context(o.Path());
        if (!list.is_array()) ctx.Fail("\"components\" must be a list");
        for (const auto& c : list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                ctx.Fail("a component needs a \"type\"");
            std::string type = c["type"].get<std::string>();
            ctx.component = type;
            Component* comp = mayOverride ? o.GetComponentByTypeName(type) : nullptr;
            if (!comp) {
                const ComponentInfo* info = ComponentRegistry::Get().Find(type);
                if (!info) ctx.Fail("unknown component type");
                auto made = info->create();
                comp = made.get();
                // The owner is set before the object takes the component over; comp keeps the
                // address, as made is empty after the move.
                made->owner_ = &o;
                o.KeepComponent(std::move(made));
            }
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean()) {
                    ctx.fieldPath = {"enabled"};
                    ctx.Fail("expected true or false");
                }
                comp->enabled_ = c["enabled"].get<bool>();
            }
            // The address of the element inside the document, not of a copy; the document must not
            // be changed until ReadFields has run.
            pending_.push_back({Handle<Component>(comp), &c, o.Path()});
        }
    }

    // Refuses misspelt members instead of ignoring them. "overrides" passes only beside
    // "template", so on a plain object it counts as unknown.
    void CheckKeys(const Json& j, FieldContext& ctx, bool isTemplateInstance) {
        static const std::set<std::string> plain = {"name",       "id",       "tag",      "layer",
                                                    "active",     "position", "rotation", "scale",
                                                    "components", "children"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (plain.count(it.key())) continue;
            if (isTemplateInstance && (it.key() == "template" || it.key() == "overrides")) continue;
            if (it.key() == "template") continue;
            ctx.Fail("unknown member \"" + it.key() + "\"");
        }
    }

    // The steps build on each other: the object is made or copied, then its own members and
    // components are applied, then the overrides of the template's children, and last the children
    // added here.
    std::unique_ptr<GameObject> BuildObject(const Json& j, GameObject* parent) {
        FieldContext ctx = Context(parent ? parent->Path() + "/?" : "?");
        if (!j.is_object()) ctx.Fail("an object must be a JSON object");
        std::string name =
            j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
        // Uses the name from the JSON, as the object does not exist yet and errors need a path
        // already.
        ctx.objectPath = PathOf(parent, name);
        bool isInstance = j.contains("template");
        CheckKeys(j, ctx, isInstance);
        std::unique_ptr<GameObject> o;
        if (isInstance) {
            if (!j["template"].is_string()) ctx.Fail("\"template\" must be a file name");
            GameObject* tmpl = LoadTemplate(j["template"].get<std::string>(), ctx);
            // A copy, so that changes made by this instance never reach the shared template or its
            // other instances.
            o = rt_.CopyTree(*tmpl);
        } else {
            o = std::make_unique<GameObject>(rt_, name);
        }
        // Set before anything is read, because Path() is used for the component queue and for
        // errors, and the parent does not list this object until BuildObject returns.
        o->parent_ = parent;
        ReadCommon(j, *o, ctx);
        if (j.contains("components")) AddComponents(j["components"], *o, isInstance);
        if (isInstance && j.contains("overrides")) {
            const Json& ov = j["overrides"];
            if (!ov.is_object()) ctx.Fail("\"overrides\" must map child paths to changes");
            for (auto it = ov.begin(); it != ov.end(); ++it) {
                GameObject* target = o->FindByPath(it.key());
                // The instance's root is refused as a target: its changes are written beside
                // "template", not under "overrides".
                if (!target || target == o.get()) ctx.Fail("the template has no child \"" + it.key() + "\"");
                FieldContext cctx = Context(target->Path());
                if (!it.value().is_object()) cctx.Fail("an override must be an object");
                static const std::set<std::string> allowed = {"name",       "id",       "tag",      "layer",
                                                              "active",     "position", "rotation", "scale",
                                                              "components", "children"};
                for (auto k = it.value().begin(); k != it.value().end(); ++k)
                    if (!allowed.count(k.key()))
                        cctx.Fail("unknown member \"" + k.key() + "\" of an override");
                ReadCommon(it.value(), *target, cctx);
                if (it.value().contains("components")) AddComponents(it.value()["components"], *target, true);
                if (it.value().contains("children")) AddChildren(it.value()["children"], *target, cctx);
            }
        }
        // After the overrides, whose paths therefore look only at what came from the template or
        // was added by other overrides.
        if (j.contains("children")) AddChildren(j["children"], *o, ctx);
        return o;
    }

    void AddChildren(const Json& list, GameObject& parent, FieldContext& ctx) {
        if (!list.is_array()) ctx.Fail("\"children\" must be a list");
        for (const auto& ch : list) parent.children_.push_back(BuildObject(ch, &parent));
    }

    GameObject* LoadTemplate(const std::string& file, FieldContext& ctx) {
        // A template enters the cache only once it is fully built, so one that includes itself
        // would recurse without end; this limit stops it. A scene's builder has depth 0 and its
        // templates 1, so the builder at depth 8 may not include another.
        if (templateDepth_ >= 8) ctx.Fail("templates nest too deeply (a template that includes itself?)");
        std::string reason;
        GameObject* t = rt_.LoadTemplateAt(file, templateDepth_ + 1, &reason);
        if (!t) ctx.Fail(reason);
        return t;
    }

    // Turns a reference string into an object: "template:file", "#id" with an optional child path,
    // or "/Root" with an optional child path. An object not found gives nullptr, but a template
    // that fails to load throws, so that its reason reaches the error line.
    GameObject* Resolve(const std::string& ref) {
        if (ref.rfind("template:", 0) == 0) {
            std::string reason;
            GameObject* t = rt_.LoadTemplateAt(ref.substr(9), templateDepth_ + 1, &reason);
            if (!t) throw LoadError(file_ + ": " + reason);
            return t;
        }
        if (ref.front() == '#') {
            // "#door/Frame/Knob" splits at the first slash into the id "door" and the path
            // "Frame/Knob" below it.
            std::string id = ref.substr(1);
            std::string rest;
            if (auto slash = id.find('/'); slash != std::string::npos) {
                rest = id.substr(slash + 1);
                id = id.substr(0, slash);
            }
            auto it = ids_.find(id);
            if (it == ids_.end()) return nullptr;
            return rest.empty() ? it->second : it->second->FindByPath(rest);
        }
        if (ref.front() == '/') {
            std::string path = ref.substr(1);
            // "/Canvas/Menu/Play" gives first = "Canvas" and rest = "Menu/Play"; "/Canvas" leaves
            // rest empty and means the root itself.
            std::string first = path.substr(0, path.find('/'));
            std::string rest = path.find('/') == std::string::npos ? "" : path.substr(path.find('/') + 1);
            // A long-lived object kept from earlier scenes comes first: a scene may carry its own
            // copy of a single-instance manager, for when it is opened alone, while its buttons
            // still call the live one (the copy removes itself when it wakes).
            for (auto& r : rt_.PersistentScene().roots)
                if (r->name() == first && !r->IsDestroyed())
                    return rest.empty() ? r.get() : r->FindByPath(rest);
            // Reached only when no live long-lived root has the name. One that matches but lacks
            // the child has already answered nullptr above.
            for (auto& r : scene_.roots)
                if (r->name() == first) return rest.empty() ? r.get() : r->FindByPath(rest);
            return nullptr;
        }
        return nullptr;
    }

    void ReadFields() {
        // A "template:" reference may load another file during this loop; that uses another
        // builder's queue, so this one does not grow while it is walked.
        for (auto& p : pending_) {
            Component* c = p.component.Get();
            if (!c) continue;
            FieldContext ctx = Context(p.objectPath);
            ctx.component = c->TypeName();
            FieldVisitor f(*p.node, ctx);
            c->Fields(f);
            // These two were already handled by AddComponents, and the component's Fields does not
            // have to know them.
            f.CheckUnknown({"type", "enabled"});
        }
        pending_.clear();
    }

    Runtime& rt_;
    std::string file_;
    Scene& scene_;
    int templateDepth_;
    std::map<std::string, GameObject*> ids_;
    std::vector<PendingFields> pending_;
};

// The names stay in root order, and BuildScene compares them in that order: of two roots with the
// same name, Resolve takes the first.
std::vector<std::string> Runtime::LongLivedRootNames() const {
    std::vector<std::string> names;
    for (auto& r : persistent_->roots)
        if (!r->IsDestroyed()) names.push_back(r->name());
    return names;
}

std::unique_ptr<Scene> Runtime::BuildScene(const std::string& name, const std::string& file,
                                           const std::string& text) {
    // A retry loads the same text again: it gets a copy of what the first load built, with
    // no parsing and no reading of fields from JSON.
    std::vector<std::string> longLived = LongLivedRootNames();
    // All four must match. The file is part of the test because copies report it in errors, and
    // the long-lived names because they decide where "/Name" references point.
    for (auto it = scenePrototypes_.begin(); it != scenePrototypes_.end(); ++it)
        if (it->name == name && it->text == text && it->prototype->file == file &&
            it->longLived == longLived) {
            std::rotate(scenePrototypes_.begin(), it, it + 1);  // most recent first
            return CopyScene(*scenePrototypes_.front().prototype);
        }
    JsonResult parsed = ParseJson(text);
    if (!parsed.value) {
        log_.Error("Scene \"" + name + "\" refused: " + file + ": " + parsed.error);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    scene->file = file;
    try {
        // parsed stays in scope until BuildRoots returns, as the builder's queue points into it.
        SceneBuilder b(*this, file, *scene, 0);
        b.BuildRoots(*parsed.value);
    } catch (const LoadError& e) {
        log_.Error("Scene \"" + name + "\" refused: " + e.what());
        return nullptr;
    } catch (const Json::exception& e) {
        // The JSON library's message does not know the file, so it is added here.
        log_.Error("Scene \"" + name + "\" refused: " + file + ": " + e.what());
        return nullptr;
    }
    // The built scene stays behind as the prototype and the caller gets a copy, so waking or
    // destroying the loaded objects leaves the prototype as it was.
    std::unique_ptr<Scene> copy = CopyScene(*scene);
    // At most one entry per scene name: a build with other text or other long-lived objects
    // replaces the old one.
    for (auto it = scenePrototypes_.begin(); it != scenePrototypes_.end();)
        if (it->name == name) {
            it = scenePrototypes_.erase(it);
        } else {
            ++it;
        }
    scenePrototypes_.insert(scenePrototypes_.begin(),
                            SceneCopySource{name, text, std::move(longLived), std::move(scene)});
    // The oldest go first: with Level and Menu kept, building Cave leaves Cave and Level, and
    // Menu's prototype is freed.
    while (scenePrototypes_.size() > kScenePrototypesKept) {
        scenePrototypes_.pop_back();
    }
    return copy;
}

std::unique_ptr<Scene> Runtime::CopyScene(const Scene& prototype) {
    auto scene = std::make_unique<Scene>();
    scene->name = prototype.name;
    scene->file = prototype.file;
    std::vector<const GameObject*> roots;
    roots.reserve(prototype.roots.size());
    for (const auto& r : prototype.roots) roots.push_back(r.get());
    // All roots go in one call, so that a reference from one root to another lands in the copy;
    // copied one by one, it could not be remapped to a root not yet copied.
    scene->roots = CopyTrees(roots);
    for (auto& r : scene->roots) {
        r->scene_ = scene.get();
        r->transform_.Touch();
    }
    return scene;
}

GameObject* Runtime::LoadTemplate(const std::string& file) {
    return LoadTemplateAt(file, 0);
}

// Returns the shared template for the file, building it on first use. A failure is not remembered,
// so the next call tries the file again.
GameObject* Runtime::LoadTemplateAt(const std::string& file, int depth, std::string* reason) {
    // Inside a scene load the reason goes into the scene's one error line instead.
    auto fail = [&](const std::string& text) -> GameObject* {
        if (reason)
            *reason = text;
        else
            log_.Error(text);
        return nullptr;
    };
    // An empty handle means the template has been destroyed since, and the file is then read
    // afresh.
    if (auto it = templateByFile_.find(file); it != templateByFile_.end())
        if (it->second) return it->second.Get();
    if (!IsSafeRelativePath(file)) {
        return fail("Template \"" + file + "\" refused: the path leaves the scenes folder");
    }
    if (depth > 8) {
        return fail("Template \"" + file + "\" refused: templates nest too deeply");
    }
    std::string full = (fs::path(ScenesDir()) / file).string();
    std::string text, error;
    if (!ReadTextFile(full, text, error)) {
        return fail("Template \"" + file + "\" cannot be loaded: " + error);
    }
    JsonResult parsed = ParseJson(text);
    if (!parsed.value) {
        return fail("Template \"" + file + "\" refused: " + full + ": " + parsed.error);
    }
    try {
        // A temporary home while the template is built; Attach then moves the root among the
        // runtime's templates, and only after that does it enter the cache.
        Scene holder;
        SceneBuilder b(*this, full, holder, depth);
        std::unique_ptr<GameObject> root = b.BuildTemplate(*parsed.value);
        GameObject* raw = Attach(std::move(root), nullptr, templates_.get());
        templateByFile_[file] = Handle<GameObject>(raw);
        return raw;
    } catch (const LoadError& e) {
        return fail("Template \"" + file + "\" refused: " + e.what());
    } catch (const Json::exception& e) {
        return fail("Template \"" + file + "\" refused: " + full + ": " + e.what());
    }
}

std::string Runtime::OriginFile(const GameObject& object) const {
    const GameObject* root = &object;
    while (root->parent()) root = root->parent();
    // All templates share one scene, whose file could not tell them apart, so the file is looked
    // up by the root's handle.
    if (root->scene_ == templates_.get())
        for (const auto& [file, handle] : templateByFile_)
            if (handle.Get() == root) return (fs::path(ScenesDir()) / file).string();
    return root->scene_ ? root->scene_->file : std::string();
}

// Writes the object as it stands, under the member names BuildObject reads. Instances of templates
// come out in full, with no "template" or "id" member.
Json Runtime::DumpObject(const GameObject& object) const {
    FieldContext ctx;
    ctx.runtime = const_cast<Runtime*>(this);
    // References are written in the "/Root/Child" form that Resolve understands.
    ctx.name = [](const GameObject* o) { return "/" + o->Path(); };
    // A std::function, because the lambda calls itself for the children.
    std::function<Json(const GameObject&)> dump = [&](const GameObject& o) {
        Json j = Json::object();
        j["name"] = o.name();
        j["tag"] = o.tag();
        j["layer"] = LayerName(o.layer());
        j["active"] = o.activeSelf();
        const Transform& t = o.transform();
        FieldCodec<Vec3>::Write(t.localPosition(), j["position"], ctx);
        FieldCodec<Vec3>::Write(t.localEulerAngles(), j["rotation"], ctx);
        FieldCodec<Vec3>::Write(t.localScale(), j["scale"], ctx);
        Json comps = Json::array();
        for (auto& c : o.components()) {
            Json cj = Json::object();
            cj["type"] = c->TypeName();
            cj["enabled"] = c->enabled();
            FieldVisitor w(FieldVisitor::Mode::Write, cj, ctx);
            // The same Fields method that ReadFields uses, here with a visitor in write mode, so
            // one list of fields serves both directions.
            c->Fields(w);
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        Json children = Json::array();
        for (auto& ch : o.children()) children.push_back(dump(*ch));
        j["children"] = std::move(children);
        return j;
    };
    return dump(object);
}

}  // namespace engine
