// Developer scripts for test scenes: a projectile launcher with its ruler and aiming
// rule, a navigation probe, a font preview, a camera drag with a scene switch, an
// object that reports its engine events, and a few empty components. None of them
// reads or writes game data, files or settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/scene.h"

class Gizmos;
class sc_game;

class sc_test : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;  // the projectile's template; it carries a rigid body
    engine::Handle<engine::GameObject> cube;    // stretched to show `distance`
    float distance = 50;
    float force = 5000;
    float force_index = 5000;
    float sqr_index = 5000;
    float delta = 5;
    float delta2 = 5;

    void on_update() override;
    /// The launch angle in degrees for a shooter at height `y`.
    float LaunchAngle(float y) const;
    /// Where to aim from `_position1` to hit `_position2`, or with `_angle` the
    /// Euler angles of the look towards that point.
    engine::Vec3 CalcArrow(engine::Vec3 _position1, engine::Vec3 _position2, bool _angle) const;
    /// Positions along the forward axis of the ruler's ticks, every 10 units.
    std::vector<float> RulerTicks() const;
    /// The ruler: a white line along the world's forward axis and red ticks across it.
    void OnDrawGizmos(Gizmos& g) const;

    template <class V>
    void fields(V& v) {
        v("target", target)("cube", cube)("distance", distance)("force", force)("force_index", force_index);
        v("sqr_index", sqr_index)("delta", delta)("delta2", delta2);
    }
};

class sc_test2 : public engine::Component {
public:
    engine::Handle<engine::GameObject> man;
    engine::Handle<sc_game> script_game;
    engine::Vec3 angle{0, 0, 0};

    void on_update() override;

    template <class V>
    void fields(V& v) {
        v("man", man)("script_game", script_game)("angle", angle);
    }

private:
    bool create = false;
    float timer = 0;
};

class sc_test3 : public engine::Component {
public:
    template <class V>
    void fields(V&) {}
};

/// Sends the navigation agent on its object to `target` as the scene starts.
class sc_test_0 : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;

    void on_start() override;

    template <class V>
    void fields(V& v) {
        v("target", target);
    }
};

class sc_test_empty : public engine::Component {
public:
    static std::vector<std::int32_t> st_list;
    static float UpdateCount;
    float FixedUpdateCount = 0;
    float DrawUpdateCount = 0;
    float DrawFixedUpdateCount = 0;

    void on_start() override;

    template <class V>
    void fields(V& v) {
        v("FixedUpdateCount", FixedUpdateCount)("DrawUpdateCount", DrawUpdateCount)("DrawFixedUpdateCount",
                                                                                     DrawFixedUpdateCount);
    }
};

class sc_test_point : public engine::Component {
public:
    /// A white wire sphere of radius 1 around its object.
    void OnDrawGizmos(Gizmos& g) const;
    template <class V>
    void fields(V&) {}
};

/// Steps the font of the label on its object through `fonts` with the arrow keys.
class sc_font_view : public engine::Component {
public:
    std::vector<std::string> fonts;

    void on_update() override;
    int Index() const { return index; }

    template <class V>
    void fields(V& v) {
        v("fonts", fonts);
    }

private:
    void Step(int by);
    int index = 0;
};

/// Reports its object's engine events to the log.
class Tutoreal : public engine::Component {
public:
    void on_enable() override;
    void on_disable() override;
    void on_update() override;
    void on_fixed_update() override;
    /// A particle of another object's system hit this one.
    void OnParticleCollision(engine::GameObject& other);

    template <class V>
    void fields(V&) {}

private:
    void ReportBrokenJoints();
    bool PointerOverMe() const;
    bool was_visible_ = false;
    bool pressed_ = false;
    std::vector<const void*> reported_joints_;
};

/// Turns a camera by dragging across the screen; `LoadNextScene` switches scenes.
class AppControls : public engine::Component {
public:
    std::string sceneName;
    bool cameraControl = false;
    engine::Handle<engine::GameObject> camera;

    void on_create() override;
    void on_update() override;
    void LoadNextScene();
    engine::Vec3 LastPosition() const { return lastPosition; }

    template <class V>
    void fields(V& v) {
        v("sceneName", sceneName)("cameraControl", cameraControl)("camera", camera);
    }

private:
    engine::Vec3 lastPosition{0, 0, 0};
};

class Versions : public engine::Component {
public:
    template <class V>
    void fields(V&) {}
};

class sc_resources_controller : public engine::Component {
public:
    template <class V>
    void fields(V&) {}
};

class sc_utils : public engine::Component {
public:
    class Functions {
    public:
        /// Takes an angle; gives 0 whatever it is.
        static float Angle180Single(float angle);
    };

    template <class V>
    void fields(V&) {}
};

/// A 32-bit integer read and written byte by byte, lowest address first.
struct Int32Converter {
    std::int32_t Value = 0;

    Int32Converter() = default;
    Int32Converter(std::int32_t value) : Value(value) {}  // NOLINT: converts implicitly
    operator std::int32_t() const { return Value; }       // NOLINT

    std::uint8_t& Byte1() { return Bytes()[0]; }
    std::uint8_t& Byte2() { return Bytes()[1]; }
    std::uint8_t& Byte3() { return Bytes()[2]; }
    std::uint8_t& Byte4() { return Bytes()[3]; }

private:
    std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(&Value); }
};
