/*
 * Turns a text script into typed steps, plays them on a PathCreator inside a loaded scene and
 * saves the resulting walking graph into the scene's JSON. The scene is held twice: the engine's
 * live objects, where the graph is built, and a JSON document, where only the parts of "Paths"
 * that carry the graph are replaced. The script is parsed in full before the engine starts, and
 * the kinds of the old nodes are collected before the steps run. The scene file is written once,
 * at the very end, so an earlier failure leaves it as it was.
 */
#include "tools/path_script.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include "dialogue/town/sc_path.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/fields.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform_services.h"
#include "tools/json_layout.h"
#include "tools/path_creator.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
// The scene file keeps its keys in its own order.
using Doc = nlohmann::ordered_json;

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr float kViewHeight = 500;

const char* const kUsageText = "usage: ravenmarch-pathgraph [--content DIR] SCENE SCRIPT\n";

// The whole word has to be a number: "1.5x" stops short of `end` and is refused. from_chars reads
// "inf" and "nan" too, hence the isfinite test. `out` may already be changed when this returns
// false, so callers look at it only after success.
bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

bool ParseSwitch(const std::string& text, bool& out) {
    if (text == "on" || text == "off") {
        out = text == "on";
        return true;
    }
    return false;
}

// Aims the view straight down on (x, z), `half` units either side vertically; the
// screen's right is world +x and its top world +z.
void AimView(engine::Camera& camera, float x, float z, float half) {
    camera.orthographic = true;
    camera.orthographic_size = half;
    camera.near_clip_plane = 0.1f;
    // The camera hangs 500 above y 0, so a far plane at 2000 takes in the ground there and another
    // 1500 below it.
    camera.far_clip_plane = kViewHeight * 4;
    camera.transform().set_position({x, kViewHeight, z});
    camera.transform().set_euler_angles({90, 0, 0});
}

}  // namespace

// Each line is cut at '#', split into words and matched on its first word. Parsing stops at the
// first bad line and the steps read so far are dropped, so a caller gets the whole script or
// nothing.
std::optional<std::vector<PathStep>> ParsePathScript(std::string_view text, std::string& error) {
    std::vector<PathStep> steps;
    std::istringstream in{std::string(text)};
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count as well, so the number matches what a text editor shows.
        ++line;
        if (const auto hash = raw.find('#'); hash != std::string::npos) {
            raw.erase(hash);
        }
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) {
            w.push_back(s);
        }
        if (w.empty()) {
            continue;
        }
        PathStep s;
        s.line = line;
        // The words are case-sensitive: "Create" calls the builder's method, while "create" is a
        // switch that needs "on" or "off".
        const std::string& op = w[0];
        const std::size_t args = w.size() - 1;
        bool ok = true;
        using K = PathStep::Kind;
        if (op == "view") {
            s.kind = K::View;
            // The count is tested first because && stops there: w[1] to w[3] are touched only when
            // they exist. A half height of 0 would leave no view, so c must be above 0.
            ok = args == 3 && ParseFloat(w[1], s.a) && ParseFloat(w[2], s.b) && ParseFloat(w[3], s.c) && s.c > 0;
        } else if (op == "at" || op == "pointer") {
            s.kind = op == "at" ? K::At : K::Pointer;
            ok = args == 2 && ParseFloat(w[1], s.a) && ParseFloat(w[2], s.b);
        } else if (op == "update" || op == "Create" || op == "ClearEnd" || op == "Clear" || op == "RecPathes") {
            s.kind = op == "update"     ? K::Update
                     : op == "Create"   ? K::Create
                     : op == "ClearEnd" ? K::ClearEnd
                     : op == "Clear"    ? K::Clear
                                        : K::RecPathes;
            ok = args == 0;
        } else if (op == "create" || op == "create_new" || op == "find_near_point" || op == "create_point") {
            s.kind = K::Switch;
            // The name is kept because four switches share one kind; RunPathSteps picks the
            // builder's flag by it.
            s.name = op;
            ok = args == 1 && ParseSwitch(w[1], s.on);
        } else if (op == "stop" || op == "tunnel") {
            s.kind = K::PointFlag;
            s.name = op;
            ok = args == 1 && ParseSwitch(w[1], s.on);
        } else if (op == "point_radius" || op == "radius") {
            s.kind = op == "radius" ? K::Radius : K::PointRadius;
            // Zero is a valid radius; only negative values are refused.
            ok = args == 1 && ParseFloat(w[1], s.a) && s.a >= 0;
        } else {
            error = "line " + std::to_string(line) + ": unknown step \"" + op + "\"";
            return std::nullopt;
        }
        if (!ok) {
            // `raw` has lost its '#' part by now, so the message quotes just the text that was
            // parsed.
            error = "line " + std::to_string(line) + ": cannot read \"" + raw + "\"";
            return std::nullopt;
        }
        steps.push_back(std::move(s));
    }
    return steps;
}

// Steps act in script order on the state the earlier ones left: a pointer step depends on the last
// view, and a radius or flag step on the current chain end.
int RunPathSteps(engine::Engine& engine, PathCreator& builder, const std::vector<PathStep>& steps) {
    // A camera already set on the builder is used as it is aimed. Only without one is a view
    // object made, and its handle is stored on the builder.
    engine::Camera* camera = builder.view_camera.get();
    if (!camera) {
        engine::GameObject& view = engine.create_object("PathView");
        camera = &view.add_component<engine::Camera>();
        builder.view_camera = engine::handle_of(camera);
        const float screen_h = engine.service<engine::Platform>().screen_size().y;
        // An orthographic size is half the visible height: on a screen 720 pixels high the size is
        // 360, so 720 units fill 720 pixels.
        AimView(*camera, 0, 0, screen_h / 2);  // one unit a pixel around the origin
    }
    int recorded = 0;
    for (const PathStep& s : steps) {
        using K = PathStep::Kind;
        // Looked up again for every step, because the builder calls in between can change which
        // point ends the chain. It is null when there is no end point or the object lacks a
        // pc_point.
        pc_point* end = builder.end_point ? builder.end_point->get_component<pc_point>() : nullptr;
        switch (s.kind) {
        case K::View:
            AimView(*camera, s.a, s.b, s.c);
            break;
        case K::At: {
            const engine::Vec3 p = camera->world_to_screen_point({s.a, 0, s.b});
            const float screen_h = engine.service<engine::Platform>().screen_size().y;
            // Screen points count y from the bottom and the GUI pointer from the top, so y is
            // turned over and a further 25 pixels come off. With a screen 720 high and p.y at 300,
            // the pointer's y is 395. The result depends on the camera, so a View step has to come
            // before the At steps meant for it.
            builder.view_pointer = {p.x, screen_h - p.y - 25};
            builder.UpdateScene();
            break;
        }
        case K::Pointer:
            builder.view_pointer = {s.a, s.b};
            builder.UpdateScene();
            break;
        case K::Update:
            builder.UpdateScene();
            break;
        // The last arm takes every other name, which works because ParsePathScript lets just four
        // names through. A new switch needs an arm here as well as a word there.
        case K::Switch:
            (s.name == "create"         ? builder.create
             : s.name == "create_new"   ? builder.create_new
             : s.name == "create_point" ? builder.create_point
                                        : builder.find_near_point) = s.on;
            break;
        case K::PointRadius:
            builder.point_radius = s.a;
            break;
        case K::Radius:
        case K::PointFlag:
            if (!end) {
                // A missing chain end is only logged and the run goes on, unlike a failed
                // RecPathes, which ends it.
                engine::log("pathgraph: line " + std::to_string(s.line) + ": no chain end to set");
                break;
            }
            if (s.kind == K::Radius) {
                end->radius = s.a;
            } else {
                (s.name == "stop" ? end->stop : end->tunnel) = s.on;
            }
            break;
        case K::Create:
            builder.Create();
            break;
        case K::ClearEnd:
            builder.ClearEnd();
            break;
        case K::Clear:
            builder.Clear();
            break;
        case K::RecPathes:
            if (!builder.RecPathes()) {
                // Steps after a failed RecPathes are not run, and the count of earlier successes
                // is lost to the −1.
                return -1;
            }
            ++recorded;
            break;
        }
    }
    return recorded;
}

namespace {

// The engine's data folder for one run. The process id in the name keeps two tools running at once
// apart.
struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / ("ravenmarch-pathgraph-" + std::to_string(::getpid()));
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal through `ec` instead of throwing, which
        // matters in a destructor. A folder that was never created is no error either.
        fs::remove_all(path, ec);
    }
};

// The scene name becomes part of a file path, so separators and the names "." and ".." are
// refused. Dots inside a name, as in "a.b", are allowed.
bool PlainName(const std::string& s) {
    return !s.empty() && s.find_first_of("/\\") == std::string::npos && s != "." && s != "..";
}

// Searches depth first, each object before its children, and returns the first match. The pointer
// leads into `objects` itself, so edits through it change the document, and it is good only until
// an array around it is rebuilt.
Doc* FindObject(Doc& objects, const std::string& name) {
    if (!objects.is_array()) {
        return nullptr;
    }
    for (Doc& o : objects) {
        if (!o.is_object()) {
            continue;
        }
        if (o.value("name", std::string()) == name) {
            return &o;
        }
        if (o.contains("children")) {
            if (Doc* found = FindObject(o["children"], name)) {
                return found;
            }
        }
    }
    return nullptr;
}

bool HasComponent(const Doc& o, const std::string& type) {
    // The contains test has to come first: operator[] on a const document needs the key to be
    // there.
    if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) {
        return false;
    }
    for (const Doc& c : o["components"]) {
        if (c.is_object() && c.value("type", std::string()) == type) {
            return true;
        }
    }
    return false;
}

// Kinds of townspeople are the scene's, not the builder's: a node rebuilt where an
// old node stood keeps that node's kind.
struct OldNode {
    engine::Vec3 position;
    int man;
};

// Lists the nodes in the graph's path first, then the marker objects directly under "Paths". The
// order matters: the caller takes the first node that matches, so a path entry wins over a marker
// at the same place.
std::vector<OldNode> OldNodes(engine::Engine& engine) {
    std::vector<OldNode> out;
    engine::GameObject* paths = engine.find("Paths").get();
    if (!paths) {
        return out;
    }
    if (const sc_path* g = paths->get_component<sc_path>()) {
        for (const ClassPathPoint& p : g->path) {
            out.push_back({p._position, p.man});
        }
    }
    for (const engine::GameObject* c : paths->children()) {
        if (const sc_path_point* m = c->get_component<sc_path_point>()) {
            out.push_back({c->transform().position(), m->man});
        }
    }
    return out;
}

}  // namespace

int RunPathGraphTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    fs::path content;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The flag may stand before, between or after the two plain words; if it is given twice,
        // the last folder wins.
        if (args[i] == "--content" && i + 1 < args.size()) {
            content = args[++i];
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 2) {
        err << kUsageText;
        return kUsage;
    }
    const std::string& scene = rest[0];
    if (!PlainName(scene)) {
        err << "scene \"" << scene << "\" is not a scene name; nothing written\n";
        return kUsage;
    }
    const std::optional<std::string> script = engine::read_file(rest[1]);
    if (!script) {
        err << "cannot read the script " << rest[1] << "; nothing written\n";
        return kFailed;
    }
    std::string error;
    const auto steps = ParsePathScript(*script, error);
    if (!steps) {
        err << rest[1] << ": " << error << "; nothing written\n";
        return kFailed;
    }

    // Declared before the engine, so it is destroyed after it: the folder goes away once the
    // engine no longer uses it.
    const ScratchFolder scratch;
    engine::EngineOptions eo;
    eo.content_dir = content;
    eo.data_dir = scratch.path;
    engine::Engine engine(eo);
    // The folder is asked of the engine because `content` stays empty when no --content was given.
    const fs::path file = engine.content_dir() / "scenes" / (scene + ".json");
    const std::optional<std::string> text = engine::read_file(file);
    // With exceptions switched off, malformed JSON comes back as a discarded value, which the next
    // test catches together with a missing file and a top level that is not an object.
    Doc doc = text ? Doc::parse(*text, nullptr, false) : Doc();
    if (!text || doc.is_discarded() || !doc.is_object()) {
        err << "cannot read the scene file " << file.string() << "; nothing written\n";
        return kFailed;
    }
    engine.register_scene(scene, {"scenes/" + scene + ".json"});
    if (!engine.load_scene(scene)) {
        err << "the scene " << scene << " does not load; nothing written\n";
        return kFailed;
    }
    // Has to run before the steps, since RecPathes replaces the recorded path the old kinds are
    // read from.
    const std::vector<OldNode> old = OldNodes(engine);

    engine::GameObject& holder = engine.create_object("PathCreator");
    PathCreator& builder = holder.add_component<PathCreator>();
    const int recorded = RunPathSteps(engine, builder, *steps);
    engine::GameObject* paths = engine.find("Paths").get();
    sc_path* graph = paths ? paths->get_component<sc_path>() : nullptr;
    if (recorded < 0 || !graph) {
        err << "the scene " << scene << " has no \"Paths\" with a walking graph; nothing written\n";
        return kFailed;
    }
    // Without a RecPathes the path would still be the old one, and writing it back would pass for
    // a result.
    if (recorded == 0) {
        err << "the script never runs RecPathes; nothing written\n";
        return kFailed;
    }
    // The holder's nudges and the view's rounding leave a few millionths on every
    // position: the file keeps thousandths.
    const auto round = [](engine::Vec3 v) { return glm::round(v * 1000.0f) / 1000.0f; };
    for (ClassPathPoint& p : graph->path) {
        // Rounded before the comparison below: 1.2345678 becomes 1235 / 1000, that is 1.235.
        p._position = round(p._position);
        p._rotation = round(p._rotation);
        for (const OldNode& n : old) {
            // A node counts as the same one within a hundredth of a unit, measured in all three
            // axes. A node with no match keeps the kind it was recorded with.
            if (glm::distance(n.position, p._position) < 0.01f) {
                p.man = n.man;
                break;
            }
        }
    }

    // If the file has no "objects", the lookup adds a null, which FindObject answers with nullptr.
    // That change stays in memory because the function returns before the write.
    Doc* node = FindObject(doc["objects"], "Paths");
    if (!node) {
        err << "the scene file has no object \"Paths\"; nothing written\n";
        return kFailed;
    }
    // The node markers registered the old graph at start; beside the recorded list
    // they would register it a second time.
    int markers = 0;
    if (node->contains("children") && (*node)["children"].is_array()) {
        Doc kept = Doc::array();
        for (const Doc& c : (*node)["children"]) {
            // Only direct children are looked at. A marker is dropped along with anything nested
            // in it; other children stay in their order.
            if (HasComponent(c, "sc_path_point")) {
                ++markers;
            } else {
                kept.push_back(c);
            }
        }
        (*node)["children"] = std::move(kept);
    }
    const Doc records =
        Doc::parse(SparseValue(engine::write_record(graph->path), json_layout::MakeSchema(graph->path)).dump());
    for (Doc& c : (*node)["components"]) {
        if (c.is_object() && c.value("type", std::string()) == "sc_path") {
            // Only this field is replaced, so the component's other fields keep the file's values.
            c["fields"]["path"] = records;
        }
    }
    if (!engine::write_file_atomic(file, doc.dump(2) + "\n")) {
        err << "cannot write " << file.string() << "\n";
        return kFailed;
    }
    out << scene << ": " << graph->path.size() << " nodes recorded into \"Paths\"";
    if (markers > 0) {
        out << ", " << markers << " node markers replaced";
    }
    out << "\n";
    return kDone;
}
