// The walking-graph builder: the chain state of Create, links held on both sides,
// snapping, deleting points, recording the graph, and the tool that rebuilds the
// town's streets from the shipped script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/town/sc_path.h"
#include "dialogue/town_world.h"
#include "engine/camera.h"
#include "engine/files.h"
#include "engine/physics.h"
#include "support/world.h"
#include "tools/path_creator.h"
#include "tools/path_script.h"

namespace {

namespace fs = std::filesystem;
using testing_support::World;

// Drives the walking-graph builder through its settings and calls, then through its script and
// tool. Builder sets up a world with a holder carrying PathCreator and, unless told otherwise, a
// "Paths" object whose sc_path receives the recorded graph. Make sets the pointer position and
// mode flags and calls Create, so its result depends on the chain end left by earlier calls. The
// tool tests go the whole way: ContentCopy provides a content folder with one scene that may be
// rewritten, and TownGraph starts the town from it to read the graph back.
struct Builder {
    World w;
    engine::GameObject* holder = nullptr;
    PathCreator* pc = nullptr;
    sc_path* graph = nullptr;

    explicit Builder(bool with_paths = true) {
        holder = &w->create_object("Streets");
        pc = &holder->add_component<PathCreator>();
        if (with_paths) {
            graph = &w->create_object("Paths").add_component<sc_path>();
        }
    }
    // A point on the chain, or with `fresh` the first of a new chain.
    engine::GameObject* Make(engine::Vec3 at, bool fresh = false) {
        // The inputs are set afresh on every call, because Create can switch create_new itself and
        // tests turn snapping on; a leftover would steer the next point.
        pc->mouse_position = at;
        pc->create_new = fresh;
        pc->find_near_point = false;
        pc->Create();
        // With snapping off, the end after Create is the point just made.
        return pc->end_point.get();
    }
    // The object must carry a pc_point. The links come back in list order, so tests can check the
    // order and not only which points are linked.
    static std::vector<engine::GameObject*> Links(engine::GameObject* o) {
        std::vector<engine::GameObject*> out;
        for (const auto& h : o->get_component<pc_point>()->point) {
            out.push_back(h.get());
        }
        return out;
    }
};

using Links = std::vector<engine::GameObject*>;

TEST(PathCreatorChain, FirstTwoPointsLinkBothWaysAndAChainGoesOn) {
    Builder b;
    // Both settings have to be in place before Make, since a point takes its radius and create
    // flag from the builder when it is made.
    b.pc->point_radius = 3;
    b.pc->create_point = false;
    engine::GameObject* p0 = b.Make({1, 0, 2});
    ASSERT_NE(p0, nullptr);
    EXPECT_EQ(p0->name(), "point_0");
    EXPECT_TRUE(Builder::Links(p0).empty());
    EXPECT_EQ(p0->transform().position(), engine::Vec3(1, 0, 2));
    EXPECT_EQ(p0->get_component<pc_point>()->radius, 3);
    EXPECT_FALSE(p0->get_component<pc_point>()->create);
    engine::GameObject* p1 = b.Make({5, 0, 2});
    EXPECT_EQ(p1->name(), "point_1");
    EXPECT_EQ(p1->parent(), b.holder);
    EXPECT_EQ(Builder::Links(p0), Links{p1});
    EXPECT_EQ(Builder::Links(p1), Links{p0});
}

// Snapping counts only when find_near_point is on and near_point is set; if either is lacking, a
// new point is made. With a snap, create_new decides between joining the chain's end to the found
// point and taking that point as the new end.
TEST(PathCreatorChain, CreateFollowsTheChainState) {
    // Chain a - e (e the end), a free point n to snap to.
    struct Case {
        const char* what;
        bool create_new, find_near, near_set, end_set;
        bool makes_point;
        const char* end_after;  // "a", "e", "n" or "new"
        bool create_new_after, find_near_after;
        bool n_linked_to_e;
    };
    // Closing a chain keeps e as the end but turns create_new on, so the next call starts
    // elsewhere. Resuming or starting a free chain turns it off, so the next call goes on from the
    // new end.
    const Case cases[] = {
        {"closes the chain onto the snapped point", false, true, true, true, false, "e", true, false, true},
        {"extends the chain (no snap point)", false, true, false, true, true, "new", false, true, false},
        {"extends the chain (snapping off)", false, false, true, true, true, "new", false, false, false},
        {"resumes from the snapped point", true, true, true, true, false, "n", false, true, false},
        {"starts a free chain", true, false, true, true, true, "new", false, false, false},
    };
    for (const Case& c : cases) {
        Builder b;
        engine::GameObject* a = b.Make({0, 0, 0});
        engine::GameObject* e = b.Make({10, 0, 0});
        // Were n made on the chain it would already be linked to e, and the link made by closing
        // could not be told apart.
        engine::GameObject* n = b.Make({0, 0, 10}, true);  // unlinked
        // Making n moved the end to n, so it is put back to e here.
        b.pc->end_point = c.end_set ? engine::handle_of(e) : engine::Handle<engine::GameObject>();
        b.pc->near_point = c.near_set ? engine::handle_of(n) : engine::Handle<engine::GameObject>();
        b.pc->create_new = c.create_new;
        b.pc->find_near_point = c.find_near;
        b.pc->mouse_position = {7, 0, 7};
        b.pc->Create();
        SCOPED_TRACE(c.what);
        // The points a, e and n are three children, so a newly made one is the fourth, at index 3.
        EXPECT_EQ(b.holder->child_count(), c.makes_point ? 4 : 3);
        engine::GameObject* made = c.makes_point ? b.holder->child(3) : nullptr;
        const std::string end_after = c.end_after;
        engine::GameObject* want = end_after == "e" ? e : end_after == "n" ? n : end_after == "a" ? a : made;
        EXPECT_EQ(b.pc->end_point.get(), want);
        EXPECT_EQ(b.pc->create_new, c.create_new_after);
        EXPECT_EQ(b.pc->find_near_point, c.find_near_after);
        const Links nl = Builder::Links(n);
        // Exactly one entry is wanted, so a link entered twice does not count as a proper link.
        EXPECT_EQ(std::count(nl.begin(), nl.end(), e) == 1, c.n_linked_to_e);
        if (made) {
            // A new point hangs on the old end only when the chain goes on.
            const bool chained = !c.create_new && c.end_set;
            EXPECT_EQ(Builder::Links(made), chained ? Links{e} : Links{});
        }
    }
}

TEST(PathCreatorChain, AddPointLinksAPairOnceAndIgnoresNonPoints) {
    Builder b;
    engine::GameObject* p = b.Make({0, 0, 0});
    engine::GameObject* q = b.Make({1, 0, 0});  // p - q
    engine::GameObject* r = b.Make({2, 0, 0}, true);
    b.pc->AddPoint(p, r);
    // The old entry is taken out and a new one appended: p's list goes from {q, r} to {r, q},
    // while q's single entry stays as it was.
    b.pc->AddPoint(q, p);  // again: moved to the end of both lists, once
    EXPECT_EQ(Builder::Links(p), (Links{r, q}));
    EXPECT_EQ(Builder::Links(q), Links{p});
    engine::GameObject& plain = b.w->create_object("Plain");
    // An object without a pc_point and a null one are both ignored, so p's list must not change.
    b.pc->AddPoint(p, &plain);
    b.pc->AddPoint(nullptr, p);
    EXPECT_EQ(Builder::Links(p), (Links{r, q}));
}

TEST(PathCreatorChain, ClearEndForgetsTheDeletedPointEverywhere) {
    Builder b;
    engine::GameObject* p0 = b.Make({0, 0, 0});
    engine::GameObject* p1 = b.Make({10, 0, 0});
    engine::GameObject* p2 = b.Make({10, 0, 10});
    b.pc->AddPoint(p0, p2);  // a triangle: p2 is linked to p0 and p1
    // The end is p2, made last. It has to vanish from the lists of both p0 and p1, which leaves
    // those two linked only to each other.
    b.pc->ClearEnd();
    EXPECT_EQ(b.holder->child_count(), 2);
    EXPECT_FALSE(b.pc->end_point);  // the end is gone with p2
    EXPECT_EQ(Builder::Links(p0), Links{p1});
    EXPECT_EQ(Builder::Links(p1), Links{p0});
    // The next point starts unlinked: there is no end to hang it on.
    engine::GameObject* p3 = b.Make({0, 0, 10});
    // The number follows the points still there, not those ever made: with point_0 and point_1
    // left, the fourth point made is point_2 again.
    EXPECT_EQ(p3->name(), "point_2");
    EXPECT_TRUE(Builder::Links(p3).empty());

    b.pc->Clear();
    EXPECT_EQ(b.holder->child_count(), 0);
    b.pc->ClearEnd();  // nothing left: nothing happens
    EXPECT_EQ(b.holder->child_count(), 0);
}

TEST(PathCreatorView, SnappingSkipsTheChainEndAndKeepsTheLastFindWhenNothingIsNear) {
    Builder b;
    engine::GameObject& ground = b.w->create_object("Ground");
    // The box is one unit high, so centred at -0.5 its top lies at y = 0, the height the pointer
    // checks expect. It reaches 2500 to either side, which keeps x = 2000 on the ground.
    ground.transform().set_position({0, -0.5f, 0});
    ground.add_component<engine::BoxCollider>().set_size({5000, 1, 5000});
    engine::Camera& cam = b.w->create_object("View").add_component<engine::Camera>();
    b.pc->view_camera = engine::handle_of(&cam);
    // The lambda only lends the parser an error string. The text is fixed and the optional is
    // opened without a check, so any edit to it must still parse.
    const std::vector<PathStep> view = *[] {
        std::string e;
        return ParsePathScript("view 0 0 50", e);
    }();
    RunPathSteps(*b.w, *b.pc, view);

    engine::GameObject* far = b.Make({0, 0, 0});
    engine::GameObject* end = b.Make({20, 0, 0});
    // Make has left snapping off, so it is turned on again before the pointer moves.
    b.pc->find_near_point = true;
    std::string error;
    // The pointer right on the chain's end: the other point is the one found.
    RunPathSteps(*b.w, *b.pc, *ParsePathScript("at 20 0", error));
    EXPECT_NEAR(b.pc->mouse_position.x, 20, 1e-3f);
    EXPECT_NEAR(b.pc->mouse_position.y, 0, 1e-3f);
    EXPECT_EQ(b.pc->near_point.get(), far);
    // The search skips the chain's end, so it could not have put this value here itself; finding
    // it afterwards shows that the field was left alone.
    b.pc->near_point = engine::handle_of(end);
    // From x = 2000 the two points are 2000 and 1980 away, both too far to be found.
    RunPathSteps(*b.w, *b.pc, *ParsePathScript("view 2000 0 50\nat 2000 0", error));
    EXPECT_NEAR(b.pc->mouse_position.x, 2000, 1e-2f);
    EXPECT_EQ(b.pc->near_point.get(), end);  // nothing within 1000: kept

    // Without a view camera the ground point is the origin.
    b.pc->view_camera = {};
    // Anything but the origin will do, so that the zeros below must come from the call.
    b.pc->mouse_position = {1, 2, 3};
    b.pc->UpdateScene();
    EXPECT_EQ(b.pc->mouse_position, engine::Vec3(0, 0, 0));
}

TEST(PathCreatorView, HolderRisesAndReturnsToItsParentsOrigin) {
    Builder b;
    engine::GameObject& parent = b.w->create_object("Parent");
    // Away from the world's origin, so that a return to the parent's origin can be told from a
    // return to the world's.
    parent.transform().set_position({5, 7, 9});
    b.holder->set_parent(&parent, false);
    b.holder->transform().set_euler_angles({0, 45, 0});
    int reset_at = 0;
    float last = 0;
    // Rising by 0.00001 a call, the holder needs about 100 calls to pass 0.001. Rounding in the
    // float sum can shift that slightly, so the loop allows 105. If the holder never returns,
    // reset_at stays 0 and the check after the loop fails.
    for (int call = 1; call <= 105 && reset_at == 0; ++call) {
        b.pc->UpdateScene();
        const float y = b.holder->transform().local_position().y;
        // The holder starts turned by 45 degrees, and the first call must already have
        // straightened it.
        EXPECT_NEAR(b.holder->transform().euler_angles().y, 0, 1e-4f);
        if (y == 0) {
            reset_at = call;
            EXPECT_GT(last + 0.00001f, 0.001f - 1e-6f);  // the call that takes it past 0.001
        } else {
            EXPECT_NEAR(y - last, 0.00001f, 1e-7f);
            last = y;
        }
    }
    EXPECT_GE(reset_at, 100);
    EXPECT_EQ(b.holder->transform().position(), engine::Vec3(5, 7, 9));
}

TEST(PathCreatorRecord, RecordsByListPositionAndDropsDeletedLinks) {
    Builder b;
    b.w->create_object("Marker", b.holder);  // a child without a point comes first
    engine::GameObject* p0 = b.Make({0, 0, 0});
    engine::GameObject* p1 = b.Make({10, 0, 0});
    engine::GameObject* p2 = b.Make({20, 0, 0});
    pc_point& q1 = *p1->get_component<pc_point>();
    q1.stop = true;
    q1.tunnel = true;
    q1.radius = 4;
    q1.create = false;
    b.w->destroy_immediate(p2);  // p1 still holds a dead link to it
    // An old entry with a neighbour that does not exist: if the record were appended instead of
    // replaced, there would be three entries and not two.
    b.graph->path.push_back({});
    b.graph->path.back().near_point = {9};
    ASSERT_TRUE(b.pc->RecPathes());
    ASSERT_EQ(b.graph->path.size(), 2u);
    const ClassPathPoint& r0 = b.graph->path[0];
    const ClassPathPoint& r1 = b.graph->path[1];
    // The marker is the holder's first child, yet p0 gets index 0: the index counts points, not
    // children.
    EXPECT_EQ(r0.index, 0);
    EXPECT_EQ(r1.index, 1);
    EXPECT_EQ(p0->get_component<pc_point>()->index, 0);
    EXPECT_EQ(q1.index, 1);
    EXPECT_EQ(r0.near_point, std::vector<int>{1});
    // p1 was linked to p0 and p2, and the link to the destroyed p2 leaves no entry behind.
    EXPECT_EQ(r1.near_point, std::vector<int>{0});
    EXPECT_EQ(r1._position, engine::Vec3(10, 0, 0));
    EXPECT_TRUE(r1.stop && r1.tunnel && !r1.create && !r1.normal);
    EXPECT_EQ(r1.radius, 4);
    EXPECT_EQ(r1.man, 0);

    b.pc->Clear();
    // Having no points is not a failure: the call succeeds and empties the old graph.
    ASSERT_TRUE(b.pc->RecPathes());
    EXPECT_TRUE(b.graph->path.empty());

    // Without an sc_path there is nowhere to write, so recording fails even though there is a
    // point to record.
    Builder none(false);
    none.Make({0, 0, 0});
    EXPECT_FALSE(none.pc->RecPathes());
}

TEST(PathScript, LinesThatDoNotParseAreReportedByNumber) {
    const struct {
        const char* text;
        const char* error;  // empty: parses
    } cases[] = {
        {"# streets\n\nat 1 -2  # a comment\nCreate\ncreate_new on\nRecPathes\n", ""},
        {"at 1\n", "line 1:"},
        {"Create\nat one 2\n", "line 2:"},
        {"Create\n\nfind_near_point yes\n", "line 3:"},
        {"view 0 0 0\n", "line 1:"},
        {"radius -1\n", "line 1:"},
        {"Create now\n", "line 1:"},
        {"jump 1 2\n", "line 1: unknown step"},
        {"at nan 2\n", "line 1:"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto steps = ParsePathScript(c.text, error);
        EXPECT_EQ(steps.has_value(), std::string(c.error).empty()) << c.text;
        // Asks whether the message starts with the expected text. For a script that parses, that
        // text is empty and this holds for any message, so the has_value check decides there.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
    }
}

// A content folder that shows the checkout's content with a copy of one scene file,
// which the tool may rewrite.
struct ContentCopy {
    fs::path root = testing_support::fresh_temp_dir("pathgraph");
    fs::path scene_file;
    // The scenes folder must be a real folder and the chosen scene a real copy; through a link,
    // the tool's rewrite would land in the checkout. Everything else is only read and can stay
    // linked.
    explicit ContentCopy(const std::string& scene) {
        const fs::path content = RAVEN_DEFAULT_CONTENT_DIR;
        for (const auto& e : fs::directory_iterator(content)) {
            if (e.path().filename() != "scenes") {
                fs::create_directory_symlink(e.path(), root / e.path().filename());
            }
        }
        fs::create_directory(root / "scenes");
        for (const auto& e : fs::directory_iterator(content / "scenes")) {
            if (e.path().filename() != scene + ".json") {
                fs::create_symlink(e.path(), root / "scenes" / e.path().filename());
            }
        }
        scene_file = root / "scenes" / (scene + ".json");
        fs::copy_file(content / "scenes" / (scene + ".json"), scene_file);
    }
    // Runs the tool inside the test process on the copied folder. In the tests below it returns 0
    // on success, 1 for a script or scene it cannot use and 2 for wrong arguments.
    int Run(const std::vector<std::string>& args, std::string* err_text = nullptr) {
        std::vector<std::string> all{"--content", root.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::ostringstream out, err;
        const int rc = RunPathGraphTool(all, out, err);
        if (err_text) {
            *err_text = err.str();
        }
        return rc;
    }
};

// The graph the town walks on, as the scene in `content` holds it once started.
std::vector<ClassPathPoint> TownGraph(const fs::path& content) {
    engine::EngineOptions o;
    o.data_dir = testing_support::fresh_temp_dir("town");
    o.content_dir = content;
    // The same seed in both runs keeps chance out of the comparison.
    o.seed = 3;
    engine::Engine e(o);
    auto data = std::make_shared<Catalogue>();
    engine::FieldReport report;
    LoadBattleSceneData(o.content_dir, *data, report);
    RegisterTownScene(e, data);
    // An empty graph stands for a scene that did not load; the callers' size checks turn it into a
    // failure.
    if (!e.load_scene("TownInteriorNew")) {
        return {};
    }
    e.step_frames(3, 1.0f / 60);
    // Returned by value, so the points are copied out before the engine and its scene are
    // destroyed at the end of the function.
    return e.find("Paths")->get_component<sc_path>()->path;
}

TEST(PathGraphTool, TheStreetScriptRebuildsTheTownsGraph) {
    ContentCopy copy("TownInteriorNew");
    // Has to be read before the tool runs, since the tool rewrites the scene in this same folder.
    const std::vector<ClassPathPoint> authored = TownGraph(copy.root);
    ASSERT_EQ(authored.size(), 16u);
    const fs::path script = fs::path(RAVEN_DEFAULT_CONTENT_DIR).parent_path() / "scripts" / "paths" /
                            "TownInteriorNew.path";
    std::string err;
    ASSERT_EQ(copy.Run({"TownInteriorNew", script.string()}, &err), 0) << err;
    const std::string text = *engine::read_file(copy.scene_file);
    EXPECT_EQ(text.find("sc_path_point"), std::string::npos);  // the markers gave way to the record
    const std::vector<ClassPathPoint> built = TownGraph(copy.root);
    ASSERT_EQ(built.size(), authored.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        const ClassPathPoint& a = authored[i];
        const ClassPathPoint& b = built[i];
        SCOPED_TRACE("node " + std::to_string(i));
        EXPECT_EQ(b.index, a.index);
        EXPECT_EQ(b._position, a._position);
        EXPECT_EQ(b.radius, a.radius);
        EXPECT_EQ(b.man, a.man);  // the market's kind survives the rebuild
        EXPECT_EQ(b.target, a.target);
        EXPECT_EQ(b.stop, a.stop);
        EXPECT_EQ(b.create, a.create);
        // The builder links both ways: the alley's one-way link comes back to it.
        const std::vector<int> want = a.near_point.empty() ? std::vector<int>{14} : a.near_point;
        EXPECT_EQ(b.near_point, want);
    }
    // Confirms that the special case in the loop was really met: node 15 is authored with no
    // neighbours and comes back linked to 14.
    EXPECT_TRUE(authored[15].near_point.empty());
}

TEST(PathGraphTool, RefusesBadInputAndWritesNothing) {
    ContentCopy copy("TownInteriorNew");
    const std::string before = *engine::read_file(copy.scene_file);
    const fs::path dir = testing_support::fresh_temp_dir("pathscript");
    const auto script = [&](const std::string& name, const std::string& text) {
        engine::write_file_atomic(dir / name, text);
        return (dir / name).string();
    };
    // The rows are evaluated from top to bottom, and script writes its file as its row is built.
    // So ok.path exists once the third row is done, and the later rows can name it without writing
    // it again; moving them above that row would only matter if they ran before the table is
    // complete.
    const struct {
        std::vector<std::string> args;
        int rc;
        const char* says;
    } cases[] = {
        {{"TownInteriorNew", script("bad.path", "at 0 0\nCreate\nat 0 x\nRecPathes\n")}, 1, "line 3:"},
        {{"TownInteriorNew", script("norec.path", "at 0 0\nCreate\n")}, 1, "never runs RecPathes"},
        {{"DevTools", script("ok.path", "at 0 0\nCreate\nRecPathes\n")}, 1, "no \"Paths\""},
        {{"NoSuchScene", (dir / "ok.path").string()}, 1, "cannot read the scene file"},
        {{"../scenes/TownInteriorNew", (dir / "ok.path").string()}, 2, "not a scene name"},
        {{"TownInteriorNew", (dir / "missing.path").string()}, 1, "cannot read the script"},
        {{"TownInteriorNew"}, 2, "usage"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(copy.Run(c.args, &err), c.rc) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // Checked after every row, so a write by one refused run cannot be hidden by the next.
        EXPECT_EQ(*engine::read_file(copy.scene_file), before);
    }
}

}  // namespace
