// The yes/no help box of the battle scenes: a question and the manager's function
// run by its yes button.
#pragma once

#include <string>

#include "engine/scene.h"

class win_help_aply : public engine::Component {
public:
    std::string text;  // the question shown
    int function = 0;  // what the yes button runs (windows.HelpFunction)

    /// Shows the box with `_text`; its yes button will run function `_fun`.
    void Activate(const std::string& _text, int _fun);

    template <class V>
    void fields(V& v) {
        v("text", text)("function", function);
    }
};
