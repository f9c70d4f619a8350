// A component class that test_declared_handles.cpp only declares: defined and
// registered here, as a game class of a higher layer is in its own folder.
#include "engine/fields.h"
#include "engine/scene.h"

class DeclaredTarget : public engine::Component {
public:
    int mark = 5;

    template <class V>
    void fields(V& v) {
        v("mark", mark);
    }
};
ENGINE_COMPONENT(DeclaredTarget);
