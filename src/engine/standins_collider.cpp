// The colliders of stand-in models, apart from the mesh builders: the physics and
// mesh headers each have their own box type.
#include "engine/physics.h"
#include "engine/scene.h"

namespace engine {

void add_standin_box_collider(GameObject& object, Vec3 size) {
    object.add_component<BoxCollider>().set_size(size);
}

}  // namespace engine
