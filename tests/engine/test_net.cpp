// Room-service wire format, state streams and the client's offline mode.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/net.h"
#include "engine/net_protocol.h"
#include "support/world.h"

namespace {

using namespace engine;
namespace wire = engine::wire;

// Takes ints so that cases can list plain numbers; the cast keeps only the low byte, so values
// belong in 0..255 (300 would become 44).
std::vector<std::uint8_t> bytes_of(std::initializer_list<int> b) {
    std::vector<std::uint8_t> out;
    for (int x : b) {
        out.push_back(static_cast<std::uint8_t>(x));
    }
    return out;
}

// Each message goes through encode and decode as the client or server variant. std::get throws if
// decoding picked another alternative, so the message type is checked along with the fields.
TEST(NetWire, MessagesSurviveTheRoundTrip) {
    wire::CreateRoom create;
    create.name = "Game Name 42";
    create.max_players = 32;
    create.properties.set("t", 2);
    create.properties.set("v", 1.0f);
    create.properties.set("i", std::string("2|2|True|0|0|0"));
    create.properties.set("p", std::string("secret"));
    // The listed keys name three of the four properties; the password's own key stays out of them
    // but still travels with the rest.
    create.listed = {"t", "v", "i"};
    create.password_key = "p";
    auto decoded = wire::decode_client(wire::encode(wire::ClientMessage(create)));
    ASSERT_TRUE(decoded);
    auto& c = std::get<wire::CreateRoom>(*decoded);
    EXPECT_EQ(c.name, create.name);
    EXPECT_EQ(c.max_players, 32);
    EXPECT_EQ(c.properties, create.properties);
    EXPECT_EQ(c.listed, create.listed);
    EXPECT_EQ(c.password_key, "p");

    // One argument of each kind a call carries here, down to the empty Value. The accented letter
    // takes more than one byte in UTF-8, so a length counted in characters would cut it.
    wire::CallDelivered call{7,
                             7001,
                             "CreateProjectileNet",
                             {Value(3), Value(2.5f), Value(true), Value(std::string("é")),
                              Value(Vec3(1, 2, 3)), Value(Quat(1, 0, 0, 0)), Value()}};
    auto back = wire::decode_server(wire::encode(wire::ServerMessage(call)));
    ASSERT_TRUE(back);
    auto& d = std::get<wire::CallDelivered>(*back);
    EXPECT_EQ(d.sender, 7);
    EXPECT_EQ(d.view_id, 7001);
    EXPECT_EQ(d.method, "CreateProjectileNet");
    EXPECT_EQ(d.args, call.args);

    // A stream record is itself encoded bytes, carried inside the message with its own length. Two
    // entries follow each other so that a wrong length on the first would spoil the second, which
    // is the one checked.
    StateStream record;
    record.send_next(12);
    record.send_next(Vec3(1, 2, 3));
    record.send_next(std::string_view("run"));
    wire::StreamsDelivered streams{4, {{4001, record.bytes()}, {4002, record.bytes()}}};
    auto got = wire::decode_server(wire::encode(wire::ServerMessage(streams)));
    ASSERT_TRUE(got);
    auto& s = std::get<wire::StreamsDelivered>(*got);
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.entries[1].view_id, 4002);
    EXPECT_EQ(s.entries[1].data, record.bytes());
}

TEST(NetWire, MalformedMessagesAreRefused) {
    auto good = wire::encode(wire::ClientMessage(wire::Hello{wire::kProtocolVersion, "1.0", "Ann"}));
    // The float has its full four bytes and only its value is bad, so the decoder has to look at
    // the number and not just at the length.
    auto nan_call = [] {
        wire::Writer w;
        w.u8(11);  // Call
        w.i32(1);
        w.u8(0);
        w.i32(0);
        w.text("M");
        w.u8(1);
        w.u8(static_cast<std::uint8_t>(wire::Tag::Float));
        w.f32(std::nanf(""));
        return w.take();
    };
    // Both entries are whole and the count of 2 is right; the repeated key alone is at fault, even
    // though its values differ.
    auto duplicate_key = [] {
        wire::Writer w;
        w.u8(6);  // SetRoomProperties
        w.u16(2);
        w.text("a");
        w.value(Value(1));
        w.text("a");
        w.value(Value(2));
        return w.take();
    };
    // The announced length of 2 matches the two bytes present (tag and one byte), so the outer
    // message is well formed. Refusing it takes a walk through the record's own values.
    auto bad_stream = [] {
        wire::Writer w;
        w.u8(12);  // Streams
        w.u16(1);
        w.i32(5);
        w.u16(2);
        w.u8(static_cast<std::uint8_t>(wire::Tag::Int));  // an int cut short
        w.u8(1);
        return w.take();
    };
    auto long_name = [] {
        wire::Writer w;
        w.u8(2);  // SetNickname
        w.text(std::string(wire::kMaxNameBytes + 1, 'x'));
        return w.take();
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"unknown type", bytes_of({40})},
        {"server type sent by a client", wire::encode(wire::ServerMessage(wire::Welcome{"x"}))},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"trailing byte",
         [&] {
             // A message must use up its bytes exactly: even a single zero after a valid Hello is
             // refused.
             auto b = good;
             b.push_back(0);
             return b;
         }()},
        {"boolean 2",
         [] {
             wire::Writer w;
             w.u8(8);  // Instantiate
             w.i32(1001);
             w.text("Seat");
             w.vec3(Vec3(0));
             w.quat(kIdentity);
             // The closing flag may be 0 or 1; other bytes are not read as true.
             w.u8(2);
             return w.take();
         }()},
        {"invalid utf-8", bytes_of({2, 2, 0, 0xC3, 0x28})},
        {"name over its limit", long_name()},
        {"non-finite float", nan_call()},
        {"duplicate property key", duplicate_key()},
        {"stream record cut short", bad_stream()},
        {"stream length past the end",
         [] {
             wire::Writer w;
             w.u8(12);  // Streams
             w.u16(1);
             w.i32(5);
             // The reverse of the short record above: here the value is whole (one tag byte and
             // four for the int), but the length points one byte past the message.
             w.u16(6);  // six bytes announced, five follow
             w.u8(static_cast<std::uint8_t>(wire::Tag::Int));
             w.i32(1);
             return w.take();
         }()},
        {"too many properties",
         [] {
             wire::Writer w;
             w.u8(7);
             w.u16(static_cast<std::uint16_t>(wire::kMaxProperties + 1));
             return w.take();
         }()},
    };
    // The unaltered message must decode first; otherwise the cases cut from it or added to it
    // would be refused for some other reason.
    ASSERT_TRUE(wire::decode_client(good));
    for (const auto& c : cases) {
        EXPECT_FALSE(wire::decode_client(c.bytes)) << c.what;
    }
}

// Values carry their type in the stream, so reads must ask for the same types in the same order as
// the writes.
TEST(NetStateStream, ReadsWhatWasWrittenAndFailsOnAMismatch) {
    StateStream out;
    out.send_next(Vec3(1, 2, 3));
    out.send_next(Vec2(4, 5));
    out.send_next(7);
    out.send_next(0.5f);
    out.send_next(true);
    ASSERT_TRUE(wire::valid_stream(out.bytes()));

    // Built from bytes and a sender, the stream is for reading; the one above, built empty, is for
    // writing.
    StateStream in(out.bytes(), 3);
    EXPECT_TRUE(in.is_reading());
    EXPECT_EQ(in.sender(), 3);
    EXPECT_EQ(in.receive_next<Vec3>(), Vec3(1, 2, 3));
    EXPECT_EQ(in.receive_next<Vec2>(), Vec2(4, 5));
    EXPECT_EQ(in.receive_next<int>(), 7);
    EXPECT_FALSE(in.failed());
    // The failed read gives the type's zero value instead of throwing, so a reader has to ask
    // failed() to tell it from a real 0.
    EXPECT_EQ(in.receive_next<int>(), 0);  // a float stands here
    EXPECT_TRUE(in.failed());
    // The record does hold a true further on, so false here shows that the failure sticks.
    EXPECT_FALSE(in.receive_next<bool>());  // nothing more once failed

    StateStream short_read(out.bytes(), 3);
    // The first read matches, the second meets the Vec2 and fails, and the other three run on a
    // stream that has already failed.
    for (int i = 0; i < 5; ++i) {
        short_read.receive_next<Vec3>();
    }
    EXPECT_TRUE(short_read.failed());
}

// Records the calls it receives with their sender.
class NetProbe : public Component {
public:
    std::vector<std::pair<int, int>> calls;  // value, sender
    // The sender is asked for inside the call, while the client still knows whose call it is
    // running.
    void Hit(int v) { calls.emplace_back(v, engine().service<NetClient>().sender()); }
    // Calls arrive by name, so the method has to be registered under the string that rpc is given.
    static void methods(Methods<NetProbe>& m) { m.remote("Hit", &NetProbe::Hit); }
};

TEST(NetOffline, EveryOperationActsLocally) {
    testing_support::World world;
    world->register_template("Probe", [](GameObject& g) { g.add_component<NetProbe>(); });
    NetClient& net = world->service<NetClient>();
    EXPECT_FALSE(net.connected());
    EXPECT_EQ(net.state_name(), "Disconnected");
    EXPECT_TRUE(net.is_master());

    GameObject* o = net.instantiate("Probe", Vec3(1, 0, 0));
    ASSERT_NE(o, nullptr);
    NetView* view = o->get_component<NetView>();
    ASSERT_NE(view, nullptr);  // added when the template has none
    EXPECT_TRUE(view->is_mine());
    // Views made offline get negative ids.
    EXPECT_LT(view->id(), 0);
    EXPECT_EQ(net.find_view(view->id()), view);

    // Each call passes its own number, so the recorded list shows which targets reached the object
    // and in what order.
    view->rpc("Hit", NetTarget::All, {1});
    view->rpc("Hit", NetTarget::Others, {2});  // nobody else is there
    view->rpc("Hit", NetTarget::Master, {3});
    view->rpc("Hit", NetTarget::Owner, {4});
    // With no room to look player 5 up in, the call still runs here.
    view->rpc_to(5, "Hit", {5});
    auto* probe = o->get_component<NetProbe>();
    // The 2 is missing because Others leaves out the local player.
    std::vector<std::pair<int, int>> want = {{1, 0}, {3, 0}, {4, 0}, {5, 0}};
    EXPECT_EQ(probe->calls, want);  // sender 0: direct calls

    // What needs a room is refused or has no effect: the property set here cannot be read back.
    EXPECT_FALSE(view->transfer_ownership(2));
    net.set_room_property("b", 3);
    EXPECT_EQ(net.room_property("b"), nullptr);
    EXPECT_FALSE(net.join_room("R"));

    // The handle is taken before the destroy because the raw pointer must not be used once the
    // object is gone, while a handle can still be tested. The step lets the removal finish first.
    Handle<GameObject> h = o->handle();
    EXPECT_TRUE(net.destroy(o));
    world.step();
    EXPECT_FALSE(h);
}

}  // namespace
