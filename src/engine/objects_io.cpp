// Object trees from data: scene files, templates, clones and debug descriptions.
#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

namespace {

// Keys an object description may hold.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "template"};
// Keys a component entry may hold. What sits inside "fields" is not checked against this set but
// left to the read_fields of the component's type.
const std::set<std::string, std::less<>> kComponentKeys = {"type", "enabled", "fields"};

}  // namespace

// Object descriptions of one build, with the means to resolve references among them.
struct TreeBuild {
    Engine& engine;
    FieldReport& report;
    // References read from fields are gathered here during the build and resolved by build_objects
    // once every object exists, so a field may name an object that comes later in the data.
    RefBinder refs;
    // Top-level objects of this build, in build order. The first one is the start for "." and for
    // {"tree": [...]}, so a new way of building has to fill this list before references are bound.
    std::vector<GameObject*> roots;
    std::vector<Handle<Component>> created;

    // Turns one written reference into an object. A null result comes with `error` filled in; an
    // id that is negative or fractional matches no form and gets the last message.
    GameObject* resolve(const Json& ref, std::string& error) {
        if (ref.is_string()) {
            return resolve_path(ref.get<std::string>(), error);
        }
        if (ref.is_object() && ref.contains("id") && ref["id"].is_number_unsigned()) {
            GameObject* o = engine.find_by_id(ref["id"].get<std::uint64_t>());
            if (!o) {
                error = "no live object with id " + ref["id"].dump();
            }
            return o;
        }
        // Walks down from the first root by child index: [1, 0] is the first child of the root's
        // second child, and an empty array is the root itself. A step that is not an integer or
        // finds no child ends the walk with null.
        if (ref.is_object() && ref.contains("tree") && ref["tree"].is_array() && !roots.empty()) {
            GameObject* o = roots.front();
            for (const auto& i : ref["tree"]) {
                o = i.is_number_integer() ? o->child(i.get<int>()) : nullptr;
                if (!o) {
                    break;
                }
            }
            if (!o) {
                error = "no object at tree place " + ref["tree"].dump();
            }
            return o;
        }
        error = "an object reference is a path string, {\"id\": n} or {\"tree\": [...]}";
        return nullptr;
    }

    // Looks among this build's roots first and in the rest of the scene after that, so a new
    // object wins over an older one at the same path.
    GameObject* resolve_path(const std::string& path, std::string& error) {
        if (path == "." && !roots.empty()) {
            return roots.front();
        }
        std::size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        // "Door/Handle" splits into "Door" and "Handle"; with no slash `first` is the whole path
        // and `rest` is empty, which means the root itself.
        std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        // Roots may share a name, so a root that matches but lacks the rest of the path does not
        // end the search; the next one is tried.
        for (GameObject* r : roots) {
            if (r->name() == first) {
                GameObject* o = rest.empty() ? r : r->find_child(rest);
                if (o) {
                    return o;
                }
            }
        }
        // Not in this file: an object already in the scene.
        if (auto h = engine.find_any(path)) {
            return h.get();
        }
        error = "no object at path \"" + path + "\"";
        return nullptr;
    }

    // Reports unknown keys without stopping the build. The place is written with a dot, as in
    // "Door.colour", or as the bare key when `where` is empty.
    void check_keys(const Json& j, const std::set<std::string, std::less<>>& allowed,
                    const std::string& where) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!allowed.contains(it.key())) {
                report.add(where.empty() ? it.key() : where + "." + it.key(), "unknown field");
            }
        }
    }

    GameObject* build(const Json& desc, GameObject* parent, const std::string& where, int depth);
};

// Creates one object with its components and, by recursion, its children, all left inactive.
// Returns null when the description is no object or lies too deep; other mistakes go to the report
// and the build carries on with what it can use. References are still unbound and no object is
// switched on when this returns; build_objects does both.
GameObject* TreeBuild::build(const Json& given, GameObject* parent, const std::string& where, int depth) {
    if (!given.is_object()) {
        report.add(where, "expected object, got " + json_kind(given));
        return nullptr;
    }
    // Top-level objects have depth 0, so depths 0 to 64 are built and 65 is refused. Without the
    // limit a template with itself among its children would recurse without end.
    if (depth > 64) {
        report.add(where, "objects nested too deep (a template that contains itself?)");
        return nullptr;
    }
    // A description may start from a template and add to it.
    Json desc = given;
    if (given.contains("template")) {
        const Json& t = given["template"];
        std::optional<Json> base;
        if (t.is_string()) {
            // The template gets a report of its own, naming its file; those lines are then copied
            // to the place that uses the template.
            FieldReport sub(engine.content_path(t.get<std::string>()).string());
            base = engine.template_description(t.get<std::string>(), sub);
            for (const auto& line : sub.issues()) {
                report.add(where, line);
            }
        }
        // With no usable template the object is still built, from its own keys alone.
        if (!base || !base->is_object()) {
            report.add(where + ".template", "no template " + t.dump());
        } else {
            desc = *base;
            for (auto it = given.begin(); it != given.end(); ++it) {
                if (it.key() == "template") {
                    continue;
                }
                // Two lists are joined, the template's entries first: two components in the
                // template and one here make three. A list here cannot take template entries away.
                // Any other key replaces the template's value whole.
                if ((it.key() == "components" || it.key() == "children") && it.value().is_array() &&
                    desc.contains(it.key()) && desc[it.key()].is_array()) {
                    for (const auto& e : it.value()) {
                        desc[it.key()].push_back(e);
                    }
                } else {
                    desc[it.key()] = it.value();
                }
            }
        }
    }
    // Runs after the merge, so a wrong key in the template is reported as well, at the place that
    // uses it.
    check_keys(desc, kObjectKeys, where);

    FieldReader top(desc, report, where, &refs);
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0, 0, 0};
    Quat rotation = kIdentity;
    Vec3 scale{1, 1, 1};
    top("name", name)("tag", tag)("layer", layer)("active", active)("position", position)(
        "rotation", rotation)("scale", scale);

    GameObject& o = engine.create_object(name, parent);
    o.set_tag(tag);
    o.set_layer(layer);
    o.transform().set_local_position(position);
    o.transform().set_local_rotation(rotation);
    o.transform().set_local_scale(scale);
    // An object built under a given parent is not added here; build_objects adds the top ones
    // itself, and nested children are not roots at all.
    if (!parent) {
        roots.push_back(&o);
    }
    // Inactive until every part is in place, so that no hook runs early.
    o.active_self_ = false;
    o.active_in_hierarchy_ = false;
    // Keeps the described "active" until build_objects copies it into active_self_; until then the
    // object counts as inactive whatever the data says.
    o.wanted_active_ = active;

    std::string here = where.empty() ? name : where;
    if (desc.contains("components")) {
        const Json& comps = desc["components"];
        if (!comps.is_array()) {
            report.add(here + ".components", "expected array, got " + json_kind(comps));
        } else {
            for (std::size_t i = 0; i < comps.size(); ++i) {
                const Json& cd = comps[i];
                std::string cwhere = here + ".components[" + std::to_string(i) + "]";
                // A bad entry is reported and skipped; the components after it are still attached.
                if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) {
                    report.add(cwhere, "a component is an object with a \"type\" name");
                    continue;
                }
                check_keys(cd, kComponentKeys, cwhere);
                std::string type_name = cd["type"].get<std::string>();
                const ComponentType* type = find_component_type(type_name);
                if (!type || !type->create) {
                    report.add(cwhere, "unknown component type \"" + type_name + "\"");
                    continue;
                }
                Component& c = o.attach(type->create(), *type, false);
                // From here on messages name the type instead of the index: "Door.components[0]"
                // becomes "Door:Mover" for a type called Mover.
                cwhere = here + ":" + type_name;
                if (cd.contains("enabled")) {
                    if (cd["enabled"].is_boolean()) {
                        c.enabled_ = cd["enabled"].get<bool>();
                    } else {
                        report.add(cwhere + ".enabled", "expected boolean, got " + json_kind(cd["enabled"]));
                    }
                }
                // Without "fields" the component stays as its type created it. A type with no
                // read_fields accepts an empty object, but anything inside it is reported.
                if (cd.contains("fields")) {
                    const Json& fields = cd["fields"];
                    if (!fields.is_object()) {
                        report.add(cwhere + ".fields", "expected object, got " + json_kind(fields));
                    } else if (!type->read_fields) {
                        if (!fields.empty()) {
                            report.add(cwhere, "component declares no fields");
                        }
                    } else {
                        // Passing `refs` puts off the object references among the fields: the
                        // objects they name may not have been built yet.
                        FieldReader r(fields, report, cwhere, &refs);
                        type->read_fields(c, r);
                        r.finish();
                    }
                }
                created.push_back(c.handle());
            }
        }
    }
    if (desc.contains("children")) {
        const Json& kids = desc["children"];
        if (!kids.is_array()) {
            report.add(here + ".children", "expected array, got " + json_kind(kids));
        } else {
            for (std::size_t i = 0; i < kids.size(); ++i) {
                // The label is for messages: a child without a text name shows as its index, as in
                // "Door/[2]".
                std::string child_name =
                    kids[i].is_object() && kids[i].contains("name") && kids[i]["name"].is_string()
                        ? kids[i]["name"].get<std::string>()
                        : "[" + std::to_string(i) + "]";
                // The result can be dropped: the child was created under `o`, and a refused one
                // has already been reported. Its siblings are still built.
                build(kids[i], &o, here + "/" + child_name, depth + 1);
            }
        }
    }
    return &o;
}

// Builds one description or an array of them in a fixed order: create everything inactive, bind
// references, restore the active flags, then switch on from the top. Returns the top-level objects
// that could be built, so the result may be shorter than the input, or empty.
std::vector<GameObject*> Engine::build_objects(const Json& objects, FieldReport& report, GameObject* parent) {
    TreeBuild b{*this, report, {}, {}, {}};
    std::vector<GameObject*> made;
    auto build_one = [&](const Json& d, std::size_t i) {
        std::string where = d.is_object() && d.contains("name") && d["name"].is_string()
                                ? d["name"].get<std::string>()
                                : "[" + std::to_string(i) + "]";
        GameObject* o = b.build(d, parent, where, 0);
        if (o) {
            made.push_back(o);
            // build fills `roots` only for objects without a parent, so the others are added here.
            // Nothing is resolved before bind_all, so adding them after their subtree is built is
            // early enough.
            if (parent) {
                b.roots.push_back(o);
            }
        }
    };
    if (objects.is_array()) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            build_one(objects[i], i);
        }
    } else {
        build_one(objects, 0);
    }
    // Has to come after the last build, so that forward references are found, and before the
    // switch-on below, so that hooks see their references set.
    b.refs.bind_all([&](const Json& ref, std::string& error) { return b.resolve(ref, error); }, report);

    // Every part is in place: switch the objects on, which runs their hooks in order.
    std::vector<Handle<GameObject>> tree;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        tree.push_back(o->handle());
        for (GameObject* ch : o->children()) {
            collect(ch);
        }
    };
    for (GameObject* o : made) {
        collect(o);
    }
    // The flags of the whole tree are set before the first update below, because that update runs
    // hooks, and these should not meet objects still holding the temporary inactive flag.
    for (auto& h : tree) {
        GameObject* o = h.get();
        o->active_self_ = o->wanted_active_;
    }
    for (GameObject* o : made) {
        // An object under an inactive parent stays inactive in the hierarchy even if its own flag
        // is on; a root has nothing above it and counts as under an active one.
        o->update_active_in_hierarchy(o->parent() ? o->parent()->active_in_hierarchy() : true);
    }
    return made;
}

// Accepts an array of descriptions, a single description, or an object holding them under
// "objects". Returns an empty list when the file cannot be read, with the reason left to the
// report.
std::vector<GameObject*> Engine::load_objects_file(std::string_view asset, FieldReport& report) {
    report.set_file(content_path(asset).string());
    auto j = read_json_file(content_path(asset), report);
    if (!j) {
        return {};
    }
    // The "objects" key alone decides that this is the wrapper form; other keys beside it are
    // reported, and the objects are still built.
    if (j->is_object() && j->contains("objects")) {
        for (auto it = j->begin(); it != j->end(); ++it) {
            if (it.key() != "objects") {
                report.add(it.key(), "unknown field");
            }
        }
        return build_objects((*j)["objects"], report);
    }
    return build_objects(*j, report);
}

// Writes a tree in the form build_objects reads, which is how the cloning instantiate below makes
// its copy. Keys written here must therefore stay within the sets that build accepts.
Json Engine::describe_object(const GameObject& root) const {
    // References inside the tree are written as tree places, others by live id.
    FieldWriter::RefWriter refs = [&root](const GameObject* o) -> Json {
        if (!o) {
            return nullptr;
        }
        std::vector<int> place;
        const GameObject* p = o;
        // Climbs to the root, putting each index in front so that the place reads from the top
        // down: the first child of the root's third child gives [2, 0], the root itself []. If the
        // climb runs out of parents first, the object lies outside the tree and is written by id.
        while (p && p != &root) {
            place.insert(place.begin(), p->sibling_index());
            p = p->parent();
        }
        return p == &root ? Json{{"tree", place}} : Json{{"id", o->id()}};
    };
    std::function<Json(const GameObject&)> describe = [&](const GameObject& o) {
        Json d;
        d["name"] = o.name();
        d["tag"] = o.tag();
        d["layer"] = o.layer();
        // The object's own flag, not its state in the hierarchy: a tree described under an
        // inactive parent would otherwise come back switched off.
        d["active"] = o.active_self();
        FieldWriter w(refs);
        d["position"] = w.write_value(o.transform().local_position());
        d["rotation"] = w.write_value(o.transform().local_rotation());
        d["scale"] = w.write_value(o.transform().local_scale());
        Json comps = Json::array();
        for (const auto& c : o.components()) {
            // A destroyed component can still be in the list; writing it would bring it back in
            // the copy.
            if (c->destroyed_) {
                continue;
            }
            Json cd;
            cd["type"] = c->type().name;
            cd["enabled"] = c->enabled();
            if (c->type().write_fields) {
                FieldWriter fw(refs);
                c->type().write_fields(*c, fw);
                cd["fields"] = std::move(fw.result());
            }
            comps.push_back(std::move(cd));
        }
        d["components"] = std::move(comps);
        Json kids = Json::array();
        for (const GameObject* ch : o.children()) {
            kids.push_back(describe(*ch));
        }
        d["children"] = std::move(kids);
        return d;
    };
    return describe(root);
}

// ---- templates -----------------------------------------------------------------------

void Engine::register_template(std::string path, Json description) {
    // Replaces whatever was registered under the path. A template holds either a description or a
    // builder, and the instantiate functions choose their route by which one is set.
    templates_[std::move(path)] = TemplateDef{std::move(description), {}};
}

void Engine::register_template(std::string path, std::function<void(GameObject&)> builder) {
    templates_[std::move(path)] = TemplateDef{std::nullopt, std::move(builder)};
}

// Finds a template by path, with registered ones before files. A file is read once and then kept,
// so later edits to it are not seen; a failed lookup is not kept and is tried again on the next
// call. Entries are stored under the path as asked, so "props/crate" and "props/crate.json" read
// the same file but are held twice.
const Engine::TemplateDef* Engine::template_def(std::string_view path) {
    auto it = templates_.find(path);
    if (it != templates_.end()) {
        return &it->second;
    }
    // Not registered: look for the template file under content/ and keep it.
    std::string file(path);
    if (!file.ends_with(".json")) {
        file += ".json";
    }
    FieldReport report;
    if (!std::filesystem::exists(content_path(file))) {
        return nullptr;
    }
    auto j = read_json_file(content_path(file), report);
    if (!j) {
        report.set_file(content_path(file).string());
        log("template " + std::string(path) + ": " +
            (report.issues().empty() ? "unreadable" : report.issues()[0]));
        return nullptr;
    }
    auto [pos, added] = templates_.emplace(std::string(path), TemplateDef{std::move(*j), {}});
    return &pos->second;
}

// Hands out a copy, so what a caller merges into it does not reach the stored template. Templates
// made by a builder have no data to extend and are reported.
std::optional<Json> Engine::template_description(std::string_view path, FieldReport& report) {
    const TemplateDef* def = template_def(path);
    if (!def) {
        report.add("", "no template \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    if (!def->description) {
        report.add("", "template \"" + std::string(path) + "\" is built by code and cannot be extended");
        return std::nullopt;
    }
    return def->description;
}

// Not a mere lookup: it may read the template file and keep it. A file that cannot be parsed
// counts as no template.
bool Engine::has_template(std::string_view path) {
    return template_def(path) != nullptr;
}

GameObject* Engine::instantiate(std::string_view path, GameObject* parent) {
    const TemplateDef* def = template_def(path);
    if (!def) {
        log("instantiate: no template \"" + std::string(path) + "\"");
        return nullptr;
    }
    if (def->builder) {
        // Names the root after the last part of the path: "props/crate" gives "crate". Without a
        // slash, rfind returns npos, and adding 1 wraps to 0, so the whole path is used.
        GameObject& root = create_object(std::string(path.substr(path.rfind('/') + 1)), parent);
        root.set_active(false);  // no hooks until the builder is done
        def->builder(root);
        // Switches the root on whatever active state the builder left it in.
        root.set_active(true);
        return &root;
    }
    FieldReport report("template " + std::string(path));
    auto made = build_objects(*def->description, report, parent);
    report.log_all();
    return made.empty() ? nullptr : made.front();
}

// Like the overload above, but `position` and `rotation` replace the root placement that the
// template holds, and they are in world space even when a parent is given.
GameObject* Engine::instantiate(std::string_view path, Vec3 position, Quat rotation, GameObject* parent) {
    const TemplateDef* def = template_def(path);
    if (!def) {
        log("instantiate: no template \"" + std::string(path) + "\"");
        return nullptr;
    }
    Json desc;
    if (def->description) {
        desc = *def->description;
        // The placement is given in world space; the tree is built as a root first.
        desc["position"] = Json::array({position.x, position.y, position.z});
        // Components go in the order x, y, z, w. This edits the local copy `desc`; the stored
        // template keeps its own placement.
        desc["rotation"] = Json::array({rotation.x, rotation.y, rotation.z, rotation.w});
        FieldReport report("template " + std::string(path));
        auto made = build_objects(desc, report, nullptr);
        report.log_all();
        if (made.empty()) {
            return nullptr;
        }
        // Parenting comes last because build reads the placement as local, which equals world only
        // for a root. build_objects has already switched the tree on by now, so hooks run at that
        // point saw no parent.
        if (parent) {
            made.front()->set_parent(parent, true);
        }
        return made.front();
    }
    GameObject& root = create_object(std::string(path.substr(path.rfind('/') + 1)), nullptr);
    root.set_active(false);
    def->builder(root);
    // Set after the builder, so it overrides any placement the builder gave the root. Here the
    // parent is set before the switch-on, unlike in the branch above.
    root.transform().set_position_and_rotation(position, rotation);
    if (parent) {
        root.set_parent(parent, true);
    }
    root.set_active(true);
    return &root;
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                GameObject* parent) {
    // Copies by describing and rebuilding. References within the original are tree places and so
    // land on the matching objects of the copy; references to outside objects are ids and keep
    // pointing at the same live ones. State that a component's write_fields does not write is not
    // carried over.
    Json desc = describe_object(original);
    desc["position"] = Json::array({position.x, position.y, position.z});
    desc["rotation"] = Json::array({rotation.x, rotation.y, rotation.z, rotation.w});
    FieldReport report("copy of " + original.path());
    auto made = build_objects(desc, report, nullptr);
    report.log_all();
    if (made.empty()) {
        return nullptr;
    }
    if (parent) {
        made.front()->set_parent(parent, true);
    }
    return made.front();
}

}  // namespace engine
